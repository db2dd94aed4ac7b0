// The description of one picture for the Tessavire viewer, its defaults and
// the two name tables the parameter file refers to. Texts are fixed-size,
// zero-terminated code page 1252 arrays, so a record is a plain value that a
// save copies from DefaultParams and fills in; SetText keeps each within
// its capacity.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/escape_time.h"

struct ParamRecord {
  int8_t FractalKind;  // index into FractalKindNames, 0 ... 3
  int32_t Iterations;  // above 32767 only in a deep view's file
  ComplexPoint Param1;
  ComplexPoint Param2;
  int16_t Param3;
  char Param4[256];
  char Param1Name[15];
  char Param2Name[15];
  char Param3Name[15];
  char Param4Name[15];
  ComplexPoint Constant;
  char Name[64];
  // X bounds are real parts, Y bounds imaginary parts, lower bound first
  // (not the negated imaginary part of the window's views).
  ViewRect View;
  int32_t Width;
  int32_t Height;
  int16_t ColoringMethod;  // index into ColoringMethodNames, 1 ... 5
  char PaletteName[64];
  int32_t Color1;
  int32_t Color2;
  int32_t Color3;  // -1: there is no third colour
  int16_t BandWidth;
  // A view finer than 80 bits can place: its centre as exact decimals (Y
  // the imaginary part, as in View) and its spans, High minus Low. Written
  // after the band width, and only when CentreX is not empty.
  std::string CentreX;
  std::string CentreY;
  long double SpanX = 0;
  long double SpanY = 0;
};

inline constexpr int kFractalKindCount = 4;
inline constexpr const char* FractalKindNames[kFractalKindCount] = {"Julia", "Mandelbrot",
                                                                     "Mandelbrot4", "Populate"};

// Counted from 1; entry 0 is no method.
inline constexpr int kColoringMethodCount = 5;
inline constexpr const char* ColoringMethodNames[kColoringMethodCount + 1] = {
    nullptr, "Normal", "Periods", "Bands", "B&W", "Fire!"};
inline constexpr int16_t kColoringBands = 3;  // the method with the three colours
inline constexpr int16_t kColoringFire = 5;   // the method without palette and band width

extern const ParamRecord DefaultParams;

// Copies `text` into `field`, cut to the field's capacity, zero-terminated.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  const size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}
