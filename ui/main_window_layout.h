#pragma once
// Where the main window's controls lie, in pixels: the one table of the
// window's placement. The week area's entries are in its coordinate model
// (the week picture at its documented size) and scale with the week when
// the window grows; the selection panel beside it keeps its size.
#include <QMargins>
#include <QRect>

#include "clocks/week_layout.h"

namespace vendolar::main_window {

// The central area: the week area, then the selection panel on the right.
inline constexpr QMargins kCentralMargins{0, 0, 6, 6};
inline constexpr int kCentralSpacing = 4;

// ---- The week area, in its model ----------------------------------------------

inline constexpr int kWeekAreaWidth = 605;   // the day labels, the picture and a margin
inline constexpr int kWeekAreaHeight = 568;  // down to the legend's foot
inline constexpr QRect kChart{kPicLeft, kPicTop, kPicWidth, kPicHeight};        // Pic
inline constexpr QRect kProjectCaption{kPicLeft, 8, 160, 24};                   // LblGaldrin(0)
inline constexpr QRect kProjectName{kPicLeft + 165, 8, kPicWidth - 165, 24};    // LblGaldrin(1)
inline constexpr int kLegendIconSize = 12;                                      // ImgLegende(i)
// The week scroll bar (ScrWeeks): under the model, as wide as the picture,
// its gap and height unscaled.
inline constexpr int kScrollBarGap = 4;
inline constexpr int kScrollBarHeight = 18;

// ---- The selection panel, unscaled ----------------------------------------------

inline constexpr int kPanelWidth = 285;
inline constexpr QRect kTabs{5, 40, 275, 26};      // TabClk
inline constexpr QRect kInfoBox{5, 66, 275, 110};  // PicFnc(k), every one at the same place
inline constexpr QRect kInfoIcon{6, 8, 16, 16};    // ImgFnc(k), in its box
inline constexpr QRect kInfoTextA{28, 6, 241, 40};  // LblFunctieA(k), in its box
inline constexpr QRect kInfoTextB{28, 50, 241, 54};  // LblFunctieB(k), in its box
// CmdAdd, CmdEdit, CmdDelete and CmdTest one below the other, then the
// test control's face at the same left.
inline constexpr QRect kFirstCommand{5, 200, 275, 32};
inline constexpr int kCommandStep = 42;
inline constexpr int kPanelFoot = 4;  // below the test control's face

}  // namespace vendolar::main_window
