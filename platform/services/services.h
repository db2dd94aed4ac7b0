// System services of the desktop: message boxes, the private profile, the
// system directory, the module usage count, the command line, file search,
// stopping, the clock and the random generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

// ---- message boxes ----
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_ICONHAND = 0x0010;  // the stop icon
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Text and caption are code page 1252. Returns when the box is closed, with
// the button that closed it (headless: the default button, at once).
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
// In a host's window (RunsInHostWindow) a box with just OK is printed as
// on stderr and handed to this, which shows the code page 1252 caption and text in the
// window and returns when the run is asked to end; the box then answers
// with its default button. Set by the start-up once the display is open.
using HostWindowBox = void (*)(const char* text, const char* caption);
void SetHostWindowBox(HostWindowBox box);
// The button a box of `style` answers with when nobody can press one.
int MessageBoxDefaultButton(UINT style);
// Such a box on stderr: one line "CAPTION: TEXT" (UTF-8).
void PrintMessageBox(const std::string& utf8Text, const std::string& utf8Caption);
void MessageBeep(UINT type);
// Code page 1252 text as UTF-8 (the five unassigned bytes become U+FFFD).
std::string AnsiToUtf8(const std::string& ansi);

// ---- private profile ("QuilFath.ini" lives in the configuration home) ----
// The default when the file, the section or the key is absent, or when the
// value does not start with a decimal number. Leading blanks are skipped; a
// sign (+ or -) directly before the digits belongs to the number ("+1" is
// 1, "-5" is -5); reading stops at the first character that is no digit
// ("12abc" is 12); a number beyond the int range saturates. Section and
// key names match without regard to case.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName);
// Keeps every other section, key and comment; writes through a temporary
// file renamed over the old one. A null value removes the key, a null key
// the whole section. False when it could not be written, with errno saying
// why; the file is then as it was.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
// Where a profile of that name is kept (an absolute name is kept as it is).
std::string ProfilePath(const char* fileName);

// ---- directories and files ----
// The system directory, made when first needed; no trailing separator.
std::string GetSystemDirectory();
// A path the program made (a saved view's) as the system writes paths for
// people to read: as it is on POSIX, with backslashes on Windows.
std::string ShownPath(const std::string& path);
// Searches the working directory, then each of `directories`; only an
// ordinary file (or a link to one) counts. Empty when found nowhere.
std::string SearchFile(const std::string& name, const std::vector<std::string>& directories);
// The directories after the working directory in which Start.bmp is looked
// for: the system directory, then quillfathom/ under each XDG data dir,
// then ../share/quillfathom/ from the program's own folder.
std::vector<std::string> StartPictureDirectories();
bool FileExists(const std::string& path);
// The archive attribute matches ordinary files only: 0 when `path` is an
// ordinary file, else a non-zero error status (2 not found, 3 no path, ...).
constexpr UINT FA_ARCHIVE = 0x20;
int FindFirst(const std::string& path, UINT attribute);
// An absolute, normalised form of `path` against the working directory.
std::string FullPath(const std::string& path);

// ---- the running program ----
// 2 while another copy holds the lock, else 1. The lock is taken on the
// first call and held until the process ends: in the runtime folder, or in
// /tmp where that folder cannot hold it (missing, a file, a lock file that
// is no ordinary file of ours). Where neither can, no other copy counts.
int GetModuleUsage();
// Drawing into a host's window (XScreenSaver's) there is no lock at all:
// the host decides how many copies run, and a copy it stopped must never
// keep the next one out. GetModuleUsage then answers 1 and takes nothing.
// Called at start-up, before the first GetModuleUsage.
void RunInHostWindow();
bool RunsInHostWindow();
// The lock file GetModuleUsage took (or, before its first call, the one it
// tries first).
std::string ModuleLockPath();
// --stop: ends the copy that holds this user's lock (which records its
// process id) by SIGTERM and waits a moment for it to go; 0 then. 1 with
// `message` set (one line) when no copy holds the lock, or the holder's id
// cannot be read. A recorded id whose lock nobody holds is never signalled.
int StopRunningCopy(std::string& message);
// The arguments after the platform options; set once at start-up. Each is
// split further at blanks and control characters, as the desktop's command
// line is, and empty pieces are dropped.
void SetCommandLineArguments(const std::vector<std::string>& arguments);
const std::vector<std::string>& CommandLineArguments();  // after platform options
// Whether stderr is a terminal (a progress bar is drawn only there).
bool StandardErrorIsTerminal();
// Flushes the standard streams, closes the display backend and ends the
// process with `exitCode`; in a host's window, after SIGTERM, SIGINT or
// SIGHUP, by that signal instead.
[[noreturn]] void ExitProgram(int exitCode);
// The terminate signal caught (called from its handler; async-signal-safe).
void NoteTerminateSignal(int signal);

// ---- time and chance ----
// Milliseconds since local midnight, or the --seed readings N, N+1, ...
uint32_t ClockReading();
// Reading number `nth` (from 0) of a clock `offset` ahead of that one, with
// readings of its own: with --seed N that is N + offset + nth, else the
// time of day's reading + offset. It takes nothing from ClockReading's.
uint32_t ClockReadingAhead(uint32_t offset, uint32_t nth);
// Seconds on a clock that only goes forward, from an arbitrary start: for
// timing and progress, never for seeding.
double MonotonicSeconds();
// From now on the clock reads `first`, first + 1, ... (the --seed option).
void UseSeedReadings(uint32_t first);
void SeedRandom(uint64_t seed);  // the state := seed
// Uniform 0 ... n-1 (n >= 1), the generator the saved runs are checked with.
uint32_t Random(uint32_t n);
