// The record every save starts from: a Mandelbrot picture of the square
// -2 ... 2, 300 pixels a side, 50 iterations, normal colouring.
#include "export/param_record.h"

const ParamRecord DefaultParams = {
    .FractalKind = 1,
    .Iterations = 50,
    .Param1 = {0, 0},
    .Param2 = {0, 0},
    .Param3 = 0,
    .Param4 = "",
    .Param1Name = "",
    .Param2Name = "",
    .Param3Name = "",
    .Param4Name = "",
    .Constant = {0, 0},
    .Name = "Fractal",
    .View = {-2, 2, -2, 2},
    .Width = 300,
    .Height = 300,
    .ColoringMethod = 1,
    .PaletteName = "Normal",
    .Color1 = 16777216,
    .Color2 = 16777216,
    .Color3 = 16777216,
    .BandWidth = 10,
    .CentreX = "",
    .CentreY = "",
    .SpanX = 0,
    .SpanY = 0,
};
