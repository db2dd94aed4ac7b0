// The classic look, pixel by pixel. The device has one pen (black, one
// pixel) and opaque text cells, so edges are drawn as pixel runs, faces as
// brush-filled rectangles whose black outline is painted over, and text on
// cells of the face colour.
#include "platform/dialogs/dialog_paint.h"

#include <algorithm>
#include <string>

#include "platform/dialogs/dialog_text.h"

using namespace dialog_colours;

namespace {

// Where the mnemonic underline sits: one row below the baseline of the
// dialog font's cells, which keep their descent in the bottom rows.
constexpr int kUnderlineFromBottom = 2;
// The ring limits in PaintRadioBox are measured for this size: 36 is the square of the 6-pixel
// radius, so a change here needs new limits there.
constexpr int kRadioSize = 12;
constexpr int kRadioTextGap = 4;

// Borrows a device context for one paint call. The drawing methods change the text and background
// colours freely without putting them back, because the destructor restores what the constructor
// found; the context must therefore outlive the Pen.
class Pen {
 public:
  explicit Pen(HDC dc) : dc_(dc) {
    oldFont_ = SelectFont(dc_, kDialogFont);
    oldBk_ = SetBkColor(dc_, kFace);
    oldText_ = SetTextColor(dc_, kText);
  }
  ~Pen() {
    SelectFont(dc_, oldFont_);
    SetBkColor(dc_, oldBk_);
    SetTextColor(dc_, oldText_);
  }
  // A copy would restore the saved font and colours a second time, possibly in the middle of the
  // other one's drawing.
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  void Pixel(int x, int y, COLORREF c) { SetPixel(dc_, x, y, c); }
  // [x0, x1) on row y.
  void HLine(int x0, int x1, int y, COLORREF c) {
    for (int x = x0; x < x1; ++x) SetPixel(dc_, x, y, c);
  }
  // [y0, y1) in column x.
  void VLine(int x, int y0, int y1, COLORREF c) {
    for (int y = y0; y < y1; ++y) SetPixel(dc_, x, y, c);
  }
  // An empty or inverted rectangle draws nothing. The old brush is selected back before
  // DeleteObject, since a GDI object must not be deleted while a context still holds it.
  void Fill(int l, int t, int r, int b, COLORREF c) {
    if (r <= l || b <= t) return;
    HBRUSH brush = CreateSolidBrush(c);
    HBRUSH old = SelectObject(dc_, brush);
    Rectangle(dc_, l, t, r, b);
    SelectObject(dc_, old);
    DeleteObject(brush);
    Ring(l, t, r, b, c, c);  // the pen's black outline
  }
  // The outermost ring of [l, r) x [t, b): top and left in `topLeft`,
  // bottom and right in `bottomRight`.
  void Ring(int l, int t, int r, int b, COLORREF topLeft, COLORREF bottomRight) {
    if (r <= l || b <= t) return;
    // The top row and left column stop one pixel short, so the top right and bottom left corners
    // take `bottomRight`, as on a raised edge lit from the upper left.
    HLine(l, r - 1, t, topLeft);
    VLine(l, t, b - 1, topLeft);
    HLine(l, r, b - 1, bottomRight);
    VLine(r - 1, t, b - 1, bottomRight);
  }
  // Every other pixel of the ring, as the desktop marks the focus.
  void Dotted(int l, int t, int r, int b) {
    // A pixel is set when x + y is even, so the dots keep alternating around the corners. With l =
    // 4 and t = 10 the top row gets 4, 6, 8, and the left column goes on at row 12. The side
    // columns leave out the two rows already done.
    for (int x = l; x < r; ++x) {
      if (((x + t) & 1) == 0) Pixel(x, t, kText);
      if (((x + b - 1) & 1) == 0) Pixel(x, b - 1, kText);
    }
    for (int y = t + 1; y < b - 1; ++y) {
      if (((l + y) & 1) == 0) Pixel(l, y, kText);
      if (((r - 1 + y) & 1) == 0) Pixel(r - 1, y, kText);
    }
  }

  SIZE Extent(const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
  }
  // `bg` has to match what is already painted there, or the text cells show as a block of another
  // colour.
  void Text(int x, int y, const MnemonicText& text, COLORREF fg, COLORREF bg) {
    SetTextColor(dc_, fg);
    SetBkColor(dc_, bg);
    TextOut(dc_, x, y, text.Shown.data(), static_cast<int>(text.Shown.size()));
    if (text.Underlined < 0) return;
    SIZE before{0, 0}, marked{0, 0};
    // The width of the characters before the mark gives the underline's start, and the marked
    // character's own width its length. With Underlined = 2, the first two characters are measured
    // and the line begins under the third.
    GetTextExtentPoint(dc_, text.Shown.data(), text.Underlined, &before);
    GetTextExtentPoint(dc_, text.Shown.data() + text.Underlined, 1, &marked);
    HLine(x + before.cx, x + before.cx + marked.cx, y + marked.cy - kUnderlineFromBottom, fg);
  }

 private:
  HDC dc_;
  FontKind oldFont_;
  COLORREF oldBk_;
  COLORREF oldText_;
};

COLORREF TextColour(const ControlLook& look) { return look.Enabled ? kText : kGreyText; }

void PaintPushButton(Pen& pen, const RECT& r, const ControlLook& look) {
  int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  pen.Fill(l, t, rr, b, kFace);
  // The extra black ring takes one pixel from each side, and the edges below move inwards. The
  // label is still centred in `r`, so it stays put when the button gains or loses the default
  // ring.
  if (look.Default || look.Pushed) {
    pen.Ring(l, t, rr, b, kDarkShadow, kDarkShadow);
    ++l, ++t, --rr, --b;
  }
  if (look.Pushed) {
    pen.Ring(l, t, rr, b, kShadow, kShadow);
  } else {
    pen.Ring(l, t, rr, b, kHighlight, kDarkShadow);
    pen.Ring(l + 1, t + 1, rr - 1, b - 1, kFace, kShadow);
  }
  const MnemonicText text = ParseMnemonic(look.Text);
  const SIZE extent = pen.Extent(text.Shown);
  // A pushed label moves one pixel right and down: in a button 75 wide, a text of 30 starts at 22,
  // or at 23 when pushed.
  const int shift = look.Pushed ? 1 : 0;
  const int x = r.left + (r.right - r.left - extent.cx) / 2 + shift;
  const int y = r.top + (r.bottom - r.top - extent.cy) / 2 + shift;
  pen.Text(x, y, text, TextColour(look), kFace);
  // The limit of 3 pixels is the black ring plus the two edge rings, so a long label cannot push
  // the dots onto them.
  if (look.Focused) {
    // Around the text, but inside the raised edge.
    pen.Dotted(std::max<int>(x - 2, r.left + 3), std::max<int>(y - 1, r.top + 3),
               std::min<int>(x + extent.cx + 2, r.right - 3),
               std::min<int>(y + extent.cy + 1, r.bottom - 3));
  }
}

// The round box of a radio button: a sunken ring of two shades, the inside
// white (face grey when disabled), and a dot when checked.
void PaintRadioBox(Pen& pen, int left, int top, const ControlLook& look) {
  // The size is even, so the centre lies between pixels, at 5.5, and the circle comes out
  // symmetrical.
  constexpr double c = (kRadioSize - 1) / 2.0;
  for (int y = 0; y < kRadioSize; ++y) {
    for (int x = 0; x < kRadioSize; ++x) {
      const double dx = x - c, dy = y - c;
      const double d2 = dx * dx + dy * dy;
      // Splits the circle along the diagonal from lower left to upper right. Pixels exactly on it
      // go to the dark side in the upper half and to the light side in the lower.
      const bool upperLeft = (dx + dy < 0) || (dx + dy == 0 && dy < 0);
      COLORREF colour;
      // Corner pixels are left alone and show the face that PaintRadioButton filled in first.
      if (d2 >= 36) continue;
      // Squared distances save the root. In row 5, x = 0 gives 30.25 + 0.25 = 30.5, the outer
      // ring, and x = 1 gives 20.5, the inner one. The dot, below 4, is a 4 by 4 square without
      // its corners.
      if (d2 >= 25) {
        colour = upperLeft ? kShadow : kHighlight;
      } else if (d2 >= 16) {
        colour = upperLeft ? kDarkShadow : kFace;
      } else if (look.Checked && d2 < 4) {
        colour = look.Enabled ? kText : kGreyText;
      } else {
        colour = look.Enabled ? kWindow : kFace;
      }
      pen.Pixel(left + x, top + y, colour);
    }
  }
}

void PaintRadioButton(Pen& pen, const RECT& r, const ControlLook& look) {
  pen.Fill(r.left, r.top, r.right, r.bottom, kFace);
  const int height = r.bottom - r.top;
  PaintRadioBox(pen, r.left, r.top + (height - kRadioSize) / 2, look);
  const MnemonicText text = ParseMnemonic(look.Text);
  const SIZE extent = pen.Extent(text.Shown);
  const int x = r.left + kRadioSize + kRadioTextGap;
  const int y = r.top + (height - extent.cy) / 2;
  pen.Text(x, y, text, TextColour(look), kFace);
  if (look.Focused) {
    // Kept within the control's rectangle, so that the fill at the next repaint wipes the dots
    // out.
    pen.Dotted(x - 1, std::max<int>(y - 1, r.top), std::min<int>(x + extent.cx + 1, r.right),
               std::min<int>(y + extent.cy + 1, r.bottom));
  }
}

// The inside is not filled, so whatever is already painted within the frame stays. The top line
// runs through the middle of the caption's height.
void PaintGroupBox(Pen& pen, const RECT& r, const ControlLook& look, const DialogUnits& units) {
  const MnemonicText text = ParseMnemonic(look.Text);
  const SIZE extent = pen.Extent(text.Shown);
  const int line = r.top + extent.cy / 2;
  // An etched frame: a grey line with a white one below and to the right.
  pen.Ring(r.left + 1, line + 1, r.right, r.bottom, kHighlight, kHighlight);
  // Drawn after the white ring, so the grey line stays unbroken where the two cross.
  pen.Ring(r.left, line, r.right - 1, r.bottom - 1, kShadow, kShadow);
  if (text.Shown.empty()) return;
  const int x = r.left + units.AverageCharWidth;
  // Cuts a gap in the top line, two pixels wider than the text on either side, so it has to come
  // after both rings.
  pen.Fill(x - 2, r.top, x + extent.cx + 2, r.top + extent.cy, kFace);
  pen.Text(x, r.top, text, TextColour(look), kFace);
}

void PaintStatic(Pen& pen, const RECT& r, const ControlLook& look) {
  pen.Fill(r.left, r.top, r.right, r.bottom, kFace);
  pen.Text(r.left, r.top, ParseMnemonic(look.Text), TextColour(look), kFace);
}

// The caption's close box: a small raised button with a cross.
void PaintCloseBox(Pen& pen, const RECT& box) {
  pen.Fill(box.left, box.top, box.right, box.bottom, kFace);
  pen.Ring(box.left, box.top, box.right, box.bottom, kHighlight, kDarkShadow);
  pen.Ring(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, kFace, kShadow);
  constexpr int kCrossWidth = 8, kCrossHeight = 7;
  const int x0 = box.left + (box.right - box.left - kCrossWidth) / 2;
  const int y0 = box.top + (box.bottom - box.top - kCrossHeight) / 2;
  // Each row has two strokes two pixels wide, one moving right and one left. They start at 0 and
  // 6, meet at 3 in the middle row and end at 6 and 0.
  for (int i = 0; i < kCrossHeight; ++i) {
    pen.HLine(x0 + i, x0 + i + 2, y0 + i, kText);
    pen.HLine(x0 + kCrossWidth - 2 - i, x0 + kCrossWidth - i, y0 + i, kText);
  }
}

}  // namespace

RECT CaptionBar(int windowWidth, const DialogUnits& units) {
  const int inner = DialogFrame::kBorder;
  RECT bar;
  SetRect(&bar, inner, inner, windowWidth - inner, inner + DialogFrame::CaptionHeight(units));
  return bar;
}

// Leaves two pixels of the bar above, below and to the right: a caption 18 high gives a box 14
// high and 16 wide.
RECT CaptionCloseBox(int windowWidth, const DialogUnits& units) {
  const int caption = DialogFrame::CaptionHeight(units);
  const int height = caption - 4;
  const int width = height + 2;
  const int right = windowWidth - DialogFrame::kBorder - 2;
  const int top = DialogFrame::kBorder + 2;
  RECT box;
  SetRect(&box, right - width, top, right, top + height);
  return box;
}

void PaintDialogFrame(HDC dc, const RECT& window, const char* caption, bool active,
                      const DialogUnits& units) {
  Pen pen(dc);
  const int l = window.left, t = window.top, r = window.right, b = window.bottom;
  // Covers the whole window, controls included, so the controls have to be painted after the
  // frame.
  pen.Fill(l, t, r, b, kFace);
  pen.Ring(l, t, r, b, kFace, kDarkShadow);
  pen.Ring(l + 1, t + 1, r - 1, b - 1, kHighlight, kShadow);

  const RECT barRect = CaptionBar(r - l, units);
  const int barTop = t + barRect.top, barBottom = t + barRect.bottom;
  const COLORREF bar = active ? kActiveCaption : kInactiveCaption;
  pen.Fill(l + barRect.left, barTop, l + barRect.right, barBottom, bar);
  MnemonicText title;
  // The title bypasses ParseMnemonic and is shown as written. A null caption becomes an empty one,
  // since a std::string cannot be made from null.
  title.Shown = caption ? caption : "";
  const SIZE extent = pen.Extent(title.Shown);
  pen.Text(l + barRect.left + 4, barTop + (barBottom - barTop - extent.cy) / 2, title,
           active ? kActiveCaptionText : kInactiveCaptionText, bar);

  RECT box = CaptionCloseBox(r - l, units);
  // CaptionCloseBox answers relative to the window's corner, while drawing is in screen pixels.
  box.left += l, box.right += l, box.top += t, box.bottom += t;
  PaintCloseBox(pen, box);
}

void PaintControl(HDC dc, const RECT& rect, const ControlLook& look, const DialogUnits& units) {
  Pen pen(dc);
  switch (look.Kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      PaintPushButton(pen, rect, look);
      break;
    case ControlKind::AutoRadioButton:
      PaintRadioButton(pen, rect, look);
      break;
    case ControlKind::GroupBox:
      PaintGroupBox(pen, rect, look, units);
      break;
    case ControlKind::Static:
      PaintStatic(pen, rect, look);
      break;
    // Still painted, as blank face, so that nothing old shows through in its place.
    case ControlKind::Unsupported:
      pen.Fill(rect.left, rect.top, rect.right, rect.bottom, kFace);
      break;
  }
}
