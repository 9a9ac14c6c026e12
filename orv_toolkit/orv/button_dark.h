#pragma once

#include "orv/pixel_argb.h"

#include <QImage>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QMouseEvent;
class QPainter;

namespace orv {

// The toolkit's dark push button. Its look comes from a style sheet built from
// a border-image type ("dark", "header" or "blank" under ":/gui/button/").
// Icons are not Qt icons: each icon set loads one image and derives a normal,
// a hover and a disabled tint once; painting only picks one of them.
class button_dark : public QPushButton
{
    Q_OBJECT
public:
    using icon_painter = std::function<void(QPainter&, QPushButton*)>;

    // One icon set: an image file and its three tinted images.
    struct img_highlighter
    {
        pixel_argb normal_color; // normal and disabled image
        pixel_argb hover_color;
        QString path;
        std::unique_ptr<QImage> normal;
        std::unique_ptr<QImage> hover;
        std::unique_ptr<QImage> disabled;
        int width = 0;
        // Shift the image's colours towards the hover colour instead of
        // painting every pixel in one colour.
        bool multicolor = false;

        // Takes the path when the file exists and derives the images; else
        // logs "Can't open icon" and keeps the previous path.
        void set_path(QString const& new_path);
        // Reloads the image from path and derives the three tints.
        void update();
        void create_images(QImage& normal_image, QImage& hover_image, QImage& disabled_image) const;
        // Draws the tint that fits the button's state at (x, y); -1 centres.
        void paint(QPainter& painter, QPushButton* button, int x, int y) const;
        icon_painter get_custom_paint_ex(int x, int y) const;
    };

    explicit button_dark(QWidget* parent = nullptr);
    explicit button_dark(QString const& text, QWidget* parent = nullptr);
    ~button_dark() override;

    // Read by the constructor: adds "padding: 0.25em 1em;" to the sheet.
    static bool enable_padding;

    void set_type(QString const& name);
    void set_text_align(QString const& align);
    void set_style(bool checked_frame, bool checked_sheet, bool highlight_checked, bool pressed_sheet);
    void set_extra_padding(int pixels);
    void set_text_color(pixel_argb const& color);
    void reset_text_color();
    void update_stylesheet();

    void set_icon(QString const& path, int x, int y, pixel_argb const& hover_color, pixel_argb const& normal_color);
    void set_checked_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                          pixel_argb const& normal_color);
    void set_pressed_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                          pixel_argb const& normal_color);
    void set_multicolor_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                             pixel_argb const& normal_color);
    void set_multicolor_checked_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                     pixel_argb const& normal_color);
    void set_multicolor_pressed_icon(QString const& path, int x, int y, pixel_argb const& hover_color,
                                     pixel_argb const& normal_color);

    // Fixed width: the two margins plus the width of the normal icon.
    void adjust_width_to_icon(int left, int right);
    // Keyboard modifiers of the last press, until its release is handled.
    Qt::KeyboardModifiers modifiers() const { return press_modifiers; }

    QString type = QStringLiteral("dark");
    QString text_align = QStringLiteral("center");

    img_highlighter icon;
    img_highlighter checked_icon;
    img_highlighter pressed_icon;

    // Fields read by update_stylesheet() (the setters rebuild the sheet).
    bool draw_checked_frame = false; // grey 2-pixel frame while checked
    bool highlight_when_checked = true; // hover tint while checked
    bool use_checked_sheet = true;
    bool use_pressed_sheet = true;
    int extra_padding = 0; // horizontal padding in pixels, 0 for none
    pixel_argb text_color;
    bool custom_text_color = false;

    // A click on the checked button of an exclusive group unchecks it.
    bool uncheck_in_exclusive_group = false;
    // Checkable buttons: the left button checks while held, the right toggles.
    bool toggle_on_press = false;

    std::function<void(QPainter&)> custom_paint; // drawn after the icon
    icon_painter icon_paint;
    std::function<void(QDropEvent*)> on_drop;
    std::function<void(QMouseEvent*)> on_release;
    std::function<void(QMouseEvent*)> on_move;

    bool icon_fit = false; // scale the icon into a rectangle
    int icon_fit_width = 0; // that rectangle's width; 0 or less: the whole button
    bool paint_base = true; // let QPushButton paint first

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The sheet's parts; subclasses with a look of their own replace them
    // and rebuild. Templates without placeholders take no type, alignment
    // or extra rules.
    QString sheet_template; // %1 type, %2 text alignment, %3 extra rules
    QString checked_template; // %1 type
    QString pressed_template; // %1 type

private:
    void set_icon_colors(img_highlighter& set, QString const& path, pixel_argb const& hover_color,
                         pixel_argb const& normal_color);

    Qt::KeyboardModifiers press_modifiers;
};

} // namespace orv
