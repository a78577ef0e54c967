#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include "shell/TextFit.h"

enum TBtnState { bsNormal, bsOver, bsDown };
enum TTextLayout { teSOPRA, teMEZZO, teGIU };
enum TPictureVerticalAlignment { paTop, paCenter, paBottom };
enum TPictureHorizontalAlignment { phLeft, phCenter, phRight };
enum TTextHorizontalAlignment { thLeft, thCenter, thRight };
enum TTextVerticalAlignment { tvTop, tvCenter, tvBottom };

// Caption styles, combined as a bit set.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The program's button: a rounded two-tone rectangle with a caption that shrinks until it fits,
// an optional picture, an optional side label and an optional selection outline. It paints
// everything from its own size. Colours are 32-bit ARGB values.
class TFMXXiButton : public QWidget {
  Q_OBJECT

public:
  explicit TFMXXiButton(QWidget* parent = nullptr);

  // Picture alignment under its second name; the same value as PictureVerticalAlignment and
  // PictureHorizontalAlignment.
  TPictureVerticalAlignment VerticalPictureAlignment() const { return FPictureVerticalAlignment; }
  void SetVerticalPictureAlignment(TPictureVerticalAlignment value) { SetPictureVerticalAlignment(value); }
  TPictureHorizontalAlignment HorizontalPictureAlignment() const { return FPictureHorizontalAlignment; }
  void SetHorizontalPictureAlignment(TPictureHorizontalAlignment value) { SetPictureHorizontalAlignment(value); }

  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  bool isSpecialLang() const { return FIsSpecialLang; }
  void SetIsSpecialLang(bool value);
  TTextLayout TextLayout() const { return FTextLayout; }
  void SetTextLayout(TTextLayout value);
  qreal SizeTesto() const { return FSizeTesto; }
  void SetSizeTesto(qreal value);
  qreal Spacing() const { return FSpacing; }
  void SetSpacing(qreal value);
  bool RoundRect() const { return FRoundRect; }
  void SetRoundRect(bool value);

  QRgb ColorDark() const { return FColors[1]; }
  QRgb ColorLight() const { return FColors[2]; }
  QRgb ColorBorder() const { return FColors[3]; }
  QRgb ColorText() const { return FColors[4]; }
  QRgb DownColorDark() const { return FColors[5]; }
  QRgb DownColorLight() const { return FColors[6]; }
  QRgb DownColorBorder() const { return FColors[7]; }
  QRgb DownColorText() const { return FColors[8]; }
  QRgb DisabledColorDark() const { return FColors[9]; }
  QRgb DisabledColorLight() const { return FColors[10]; }
  QRgb DisabledColorBorder() const { return FColors[11]; }
  QRgb DisabledColorText() const { return FColors[12]; }
  QRgb ColorSelected() const { return FColors[14]; }
  void SetColorDark(QRgb value) { SetColor(1, value); }
  void SetColorLight(QRgb value) { SetColor(2, value); }
  void SetColorBorder(QRgb value) { SetColor(3, value); }
  void SetColorText(QRgb value) { SetColor(4, value); }
  void SetDownColorDark(QRgb value) { SetColor(5, value); }
  void SetDownColorLight(QRgb value) { SetColor(6, value); }
  void SetDownColorBorder(QRgb value) { SetColor(7, value); }
  void SetDownColorText(QRgb value) { SetColor(8, value); }
  void SetDisabledColorDark(QRgb value) { SetColor(9, value); }
  void SetDisabledColorLight(QRgb value) { SetColor(10, value); }
  void SetDisabledColorBorder(QRgb value) { SetColor(11, value); }
  void SetDisabledColorText(QRgb value) { SetColor(12, value); }
  void SetColorSelected(QRgb value) { SetColor(14, value); }
  // Colour by index: 1-4 normal (dark, light, border, text), 5-8 pressed, 9-12 disabled,
  // 14 selection. Other indexes are ignored.
  QRgb Color(int index) const;
  void SetColor(int index, QRgb value);

  TPictureVerticalAlignment PictureVerticalAlignment() const { return FPictureVerticalAlignment; }
  void SetPictureVerticalAlignment(TPictureVerticalAlignment value);
  TPictureHorizontalAlignment PictureHorizontalAlignment() const { return FPictureHorizontalAlignment; }
  void SetPictureHorizontalAlignment(TPictureHorizontalAlignment value);
  TTextHorizontalAlignment TextHorizontalAlignment() const { return FTextHorizontalAlignment; }
  void SetTextHorizontalAlignment(TTextHorizontalAlignment value);
  TTextVerticalAlignment TextVerticalAlignment() const { return FTextVerticalAlignment; }
  void SetTextVerticalAlignment(TTextVerticalAlignment value);
  int TextStyle() const { return FTextStyle; }
  void SetTextStyle(int value);

  QString Text() const { return FText; }
  void SetText(const QString& value);
  QString LeftText() const { return FLeftText; }
  void SetLeftText(const QString& value);
  QImage Picture() const { return FPicture; }
  void SetPicture(const QImage& value);

  TBtnState State() const { return FState; }

  // The caption font size in pixels that the next paint uses: the size asked for (SizeTesto) or
  // the automatic one, made smaller until the caption fits the button.
  qreal CaptionFontSize() const;
  // The name a screen reader gives the button: the side label and the caption.
  QString AccessibleCaption() const;
  // The caption and the side label as painted, with the button's body as their room.
  QList<TPaintedText> PaintedTexts() const;
  // Acts as a full tap of the primary button.
  void Click();

signals:
  void clicked();
  void doubleClicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void SetState(TBtnState value);
  // One line of the caption: drawn with Flags in Box, which may be narrower than the text.
  struct TCaptionLine {
    QRectF Box;
    int Flags = 0;
    QString Text;
  };
  struct TCaption {
    QFont Font;
    QList<TCaptionLine> Lines;
  };
  // The caption's font and lines as the next paint draws them (empty without a caption).
  TCaption Caption() const;
  TCaption CaptionAt(qreal size) const;
  bool CaptionFits(const TCaption& caption) const;
  QPainterPath Body() const;
  // The picture's place beside a caption of the given size.
  QRectF PictureBox(qreal captionSize) const;
  qreal CaptionSampleWidth(qreal size) const;
  QFont LeftTextFont() const;
  QRectF LeftTextBox() const;
  QFont CaptionFont(qreal size) const;
  QString Sample() const;

  TPictureVerticalAlignment FPictureVerticalAlignment = paTop;
  TPictureHorizontalAlignment FPictureHorizontalAlignment = phLeft;
  bool FSelected = false;
  bool FIsSpecialLang = false;
  TTextLayout FTextLayout = teSOPRA;
  qreal FSizeTesto = -1;
  qreal FSpacing = 0;
  bool FRoundRect = true;
  // Index 0 and 13 unused.
  QRgb FColors[15] = {0,          0xFFF0F8FF, 0xFF5F9EA0, 0xFFFFFFFF, 0xFFFFFFFF,
                      0,          0,          0,          0,          0xFF808080,
                      0xFFC0C0C0, 0xFF00008B, 0xFFC0C0C0, 0,          0xFFFFFF00};
  TTextHorizontalAlignment FTextHorizontalAlignment = thCenter;
  TTextVerticalAlignment FTextVerticalAlignment = tvCenter;
  int FTextStyle = fsBold;
  QString FText;
  QString FLeftText;
  QImage FPicture;
  TBtnState FState = bsNormal;
};
