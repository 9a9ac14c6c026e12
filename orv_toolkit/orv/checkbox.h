#pragma once

#include <QCheckBox>
#include <QColor>
#include <QImage>

namespace orv {

// The dark check box. Its indicator is one of four looks, chosen by init:
// the toolkit's images, a coloured square, the caller's checked image, or
// the caller's checked and unchecked images.
class checkbox : public QCheckBox
{
    Q_OBJECT
public:
    explicit checkbox(QString const& text = QString(), QWidget* parent = nullptr, bool checked = false);
    ~checkbox() override;

    // Builds and sets the style sheet. An indicator colour of rgba(0,0,0,0)
    // means none; a checked image decides before the unchecked one.
    void init(int spacing, QColor const& indicator_color, QString const& checked_image,
              QString const& unchecked_image, QColor const& text_color);

    static QColor default_text_color() { return QColor(198, 213, 210); }

protected:
    // The sheet's first rules: spacing, text colour, margins and tooltip.
    static QString base_sheet(int spacing, QColor const& text_color);
};

// A check box whose indicator is one of three images, drawn 14 pixels high
// at its left edge, vertically centred.
class checkbox_flat : public checkbox
{
    Q_OBJECT
public:
    // Uses the toolkit's own check box images.
    explicit checkbox_flat(QString const& text = QString(), QWidget* parent = nullptr, bool checked = false);
    checkbox_flat(QString const& text, QWidget* parent, bool checked, QImage const& checked_image,
                  QImage const& unchecked_image, QImage const& disabled_image);
    ~checkbox_flat() override;

    // Takes new images and makes room for them beside the text.
    void set_images(QImage const& checked_image, QImage const& unchecked_image, QImage const& disabled_image);

    // Size the images are drawn at, from the checked image's proportions.
    QSize image_size() const;

    QImage image_checked;
    QImage image_unchecked;
    QImage image_disabled;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
