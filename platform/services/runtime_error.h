// The run-time error report: how the program ends when a file it must write
// cannot be written. A system-modal stop box "Runtime error N at SSSS:OOOO."
// and then the end of the program with exit status N.
#pragma once

#include <cstdint>
#include <string>

// "Runtime error %d at %04X:%04X."
std::string RunTimeErrorText(int number, uint16_t segment, uint16_t offset);

// Shows the report (caption "Error", no owner window) and, once it is
// closed, ends the program through ExitProgram with `number`.
[[noreturn]] void RunTimeError(int number, uint16_t segment, uint16_t offset);
