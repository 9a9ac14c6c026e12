#pragma once

// The dark-styled input widgets: radio button, combo box, line edit, framed
// panel, and the scroll bar styling for item views. Each class is a thin
// subclass of the Qt widget it styles; the constructor applies a fixed style
// sheet, and the images come from the "gui" resource bundle.

#include <QAbstractScrollArea>
#include <QColor>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

namespace orv {

// Rule that every dark style sheet of the toolkit ends with.
inline QString tooltip_sheet()
{
    return QStringLiteral(
        "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}");
}

class radio : public QRadioButton
{
    Q_OBJECT
public:
    explicit radio(QWidget* parent = nullptr)
        : QRadioButton(parent)
    {
        init();
    }

    // Pixels between the indicator and the text.
    int spacing = 4;

    void init()
    {
        setStyleSheet(
            QStringLiteral("QRadioButton{spacing:%1px;}"
                           "QRadioButton::indicator:enabled:unchecked{image:url(:/gui/radio/unchecked.png);}"
                           "QRadioButton::indicator:enabled:checked{image:url(:/gui/radio/checked.png);}"
                           "QRadioButton::indicator:!enabled:unchecked{image:url(:/gui/radio/disabled_unchecked.png);}"
                           "QRadioButton::indicator:!enabled:checked{image:url(:/gui/radio/disabled_checked.png);}")
                .arg(spacing)
            + tooltip_sheet());
    }
};

class combobox : public QComboBox
{
    Q_OBJECT
public:
    combobox(bool block_wheel, QWidget* parent)
        : QComboBox(parent)
        , block_wheel(block_wheel)
    {
        setStyleSheet(sheet());
    }
    // For forms, which construct promoted widgets from the parent alone.
    explicit combobox(QWidget* parent = nullptr)
        : combobox(false, parent)
    {
    }

    // When true the mouse wheel never changes the current item.
    bool block_wheel = false;

    static QString sheet()
    {
        return QStringLiteral(
                   "QComboBox{padding-left:0.2em;margin-top:0px;margin-bottom:0px;outline:0px;"
                   "selection-background-color:rgb(200,210,200);font-size:12px;background-color:rgb(36,36,36);"
                   "border: 1px solid rgb(99,99,99);selection-color:#000;}"
                   "QComboBox QAbstractItemView{margin-top:0px;margin-bottom:0px;outline:0px;"
                   "selection-background-color:rgb(200,210,200);background-color:rgb(36,36,36);"
                   "border: 1px solid rgb(99,99,99);selection-color:#000;color:rgb(198,213,210);}"
                   "QComboBox QAbstractItemView::item{padding-left:0.5em;}"
                   "QComboBox::drop-down{outline:0px;selection-background-color:rgb(200,210,200);"
                   "border-width:0px;border-left:1px solid rgb(99,99,99);}"
                   "QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20;}")
            + tooltip_sheet()
            + QStringLiteral(
                   "QScrollBar:vertical{border: none; background-color:rgb(47,47,47); width:11px; "
                   "margin: 0px 0px 0px 0px; }"
                   "QScrollBar::handle:vertical{border: 1px solid black; border-radius: 5px; "
                   "background: rgb(0,0,0); min-height: 20px;}"
                   "QScrollBar::add-line:vertical{background: black; height: 0px; subcontrol-position: bottom; "
                   "subcontrol-origin: margin;}"
                   "QScrollBar::sub-line:vertical{background: black; height: 0px; subcontrol-position: top; "
                   "subcontrol-origin: margin;}");
    }

signals:
    // Every mouse release, after the combo box has handled it.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QComboBox::mouseReleaseEvent(event);
        emit clicked();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!block_wheel)
            QComboBox::wheelEvent(event);
    }
};

class lineedit : public QLineEdit
{
    Q_OBJECT
public:
    explicit lineedit(QWidget* parent = nullptr)
        : lineedit(QString(), parent)
    {
    }
    explicit lineedit(QString const& text, QWidget* parent = nullptr)
        : QLineEdit(text, parent)
    {
        setAttribute(Qt::WA_MacShowFocusRect, false);
        update_style();
    }

    QColor default_border_color{99, 99, 99, 255};
    // Frame colour of the enabled field; call update_style() after changing it.
    QColor border_color = default_border_color;

    void update_style()
    {
        const QString rgb = QStringLiteral("%1,%2,%3")
                                .arg(border_color.red())
                                .arg(border_color.green())
                                .arg(border_color.blue());
        setStyleSheet(QStringLiteral("orv--lineedit{    background:rgb(38,38,38);    color:rgb(198,213,210);    "
                                     "border: 1px solid rgb(%1);    selection-background-color:rgb(198,213,210);    "
                                     "selection-color: #000;}"
                                     "orv--lineedit:disabled{    border: 1px solid rgb(75,75,75);    "
                                     "background: rgb(47,47,47);    color: rgb(100,100,100);}")
                          .arg(rgb)
                      + tooltip_sheet());
    }
};

// A bevelled frame around a content layout. The sheet sits on the panel; its
// ID selector reaches only the frame widget, so the content keeps its styles.
class panel : public QWidget
{
    Q_OBJECT
public:
    panel(QLayout* content, bool topless, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* content_widget = new QWidget;
        content_widget->setLayout(content);
        init(content_widget, topless);
    }

    void init(QWidget* content, bool topless)
    {
        auto* outer = new QVBoxLayout;
        outer->setSpacing(0);
        outer->setContentsMargins(0, 0, 0, 0);
        setLayout(outer);

        auto* frame = new QWidget;
        const QString suffix = topless ? QStringLiteral("_topless") : QString();
        frame->setObjectName(QStringLiteral("orv--panel") + suffix);
        setStyleSheet(QStringLiteral("#orv--panel%1 {border-style:solid; border-width:3px; "
                                     "border-image:url(:/gui/panel/border%1.png) 3 stretch;}")
                          .arg(suffix));

        auto* frame_layout = new QVBoxLayout;
        frame_layout->setSpacing(0);
        frame_layout->setContentsMargins(3, topless ? 0 : 3, 3, 3);
        frame_layout->addWidget(content, 1);
        frame->setLayout(frame_layout);

        outer->addWidget(frame, 1);
    }
};

// Slim dark scroll bars without arrow buttons for a scroll area. Both bars
// share one fusion style, owned by the area.
template <typename T>
void style_scrollbars(T* area)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("fusion"));
    style->setParent(area);

    area->verticalScrollBar()->setStyle(style);
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical {    border: none;    background-color:rgb(47,47,47);    width:11px;    "
                       "    margin: 0px 0px 0px 0px;}"
                       "QScrollBar::handle:vertical {    border: 1px solid black;    border-radius: 5px;    "
                       "background: rgb(0,0,0);    min-height: 20px;}"
                       "QScrollBar::add-line:vertical {    background: black;    height: 0px;    "
                       "subcontrol-position: bottom;    subcontrol-origin: margin;}"
                       "QScrollBar::sub-line:vertical {    background: black;    height: 0px;    "
                       "subcontrol-position: top;    subcontrol-origin: margin;}"));

    area->horizontalScrollBar()->setStyle(style);
    area->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal {    border: none;    background-color:rgb(47,47,47);    "
                       "height:11px;        margin: 0px 0px 0px 0px;}"
                       "QScrollBar::handle:horizontal {    border: 1px solid black;    border-radius: 5px;    "
                       "background: rgb(0,0,0);    min-width: 20px;}"
                       "QScrollBar::add-line:horizontal {    background: black;    width: 0px;    "
                       "subcontrol-position: left;    subcontrol-origin: margin;}"
                       "QScrollBar::sub-line:horizontal {    background: black;    width: 0px;    "
                       "subcontrol-position: right;    subcontrol-origin: margin;}"));
}

} // namespace orv
