/*
 * Builds the modal box that lists files a fix, undo or load did not handle cleanly. The box holds
 * a style icon, a heading with the count, the failed_files_list, and either Keep/Undo buttons
 * after a fix or a single OK. The kind chooses the title, heading, icon and buttons. fit_list_to
 * makes the list a hundred average characters wide, then shrinks it to the screen. ask_undo and
 * report run the box with exec; text and list_text give its content as plain text.
 */
#include "app/failed_files_question.h"

#include "app/failed_files_list.h"

#include "orv/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The list in the look of the toolkit's message boxes.
const char* const list_sheet = "QPlainTextEdit{border: 1px solid rgb(99,99,99); background-color: rgb(38,38,38);}";

// The width is in average characters; the list's font turns it into pixels.
constexpr int list_width_in_characters = 100;
// Room for the title bar and frame that the window manager adds.
const QSize window_frame_allowance(16, 48);

} // namespace

failed_files_question::failed_files_question(QWidget* parent, const QList<failed_file>& files, kind which,
                                             int written_files)
    : QDialog(parent)
{
    // Only fix_failed asks a question; every other kind is a report with an OK button.
    const bool question_after_fix = which == kind::fix_failed;
    setWindowTitle(title_of(which));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The list's rule is appended after the message box sheet.
    setStyleSheet(orv::message_box::style_sheet() + QString::fromLatin1(list_sheet));

    auto* icon = new QLabel(this);
    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QStyle::StandardPixmap icon_kind =
        question_after_fix ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style()->standardIcon(icon_kind, nullptr, this).pixmap(icon_size));
    icon->setAlignment(Qt::AlignTop);

    heading = new QLabel(heading_of(which, files.size()), this);
    heading->setObjectName(QStringLiteral("heading"));

    list = new failed_files_list(files, this);

    auto* buttons = new QDialogButtonBox(this);
    auto* layout = new QGridLayout(this);
    // The icon spans rows 0 to 2 beside the heading, list and question; the buttons span both
    // columns in row 3.
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(list, 1, 1);
    if (question_after_fix) {
        question = new QLabel(tr("Do you want to keep the changes in the other %n file(s)?", nullptr, written_files),
                              this);
        question->setObjectName(QStringLiteral("question"));
        layout->addWidget(question, 2, 1);

        keep = buttons->addButton(QDialogButtonBox::Yes);
        keep->setText(tr("Keep changes"));
        undo = buttons->addButton(QDialogButtonBox::No);
        undo->setText(tr("Undo Changes"));
        // Neither button is default or auto-default, so Enter picks neither keeping nor undoing.
        for (QPushButton* button : {keep, undo}) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        // Keep rejects and Undo accepts, so ask_undo returns true only for Undo. Closing the box
        // also rejects, which keeps the changes.
        connect(keep, &QPushButton::clicked, this, &QDialog::reject);
        connect(undo, &QPushButton::clicked, this, &QDialog::accept);
    } else {
        ok = buttons->addButton(QDialogButtonBox::Ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    layout->addWidget(buttons, 3, 0, 1, 2);
    // With a fixed-size constraint the box takes its layout's size hint, so the list's fixed size
    // decides the box's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A box without a parent fits itself to the primary screen.
    fit_list_to(parent ? parent->screen() : QGuiApplication::primaryScreen());
}

// The list takes the width of most reasons on one line, and the height of
// eight files; on a small screen it gives up width, then height, so that the
// box stays on the screen.
void failed_files_question::fit_list_to(const QScreen* screen)
{
    list->ensurePolished();
    list->fit_to_width(QFontMetrics(list->font()).averageCharWidth() * list_width_in_characters);
    // Without a screen, the list keeps its full width and height.
    if (!screen)
        return;
    // The box is not shown yet: its layout learns of the list's new size
    // only when told.
    const auto box_size = [this] {
        layout()->invalidate();
        return layout()->sizeHint();
    };
    // On a screen 1280 pixels wide, the room is 1264. A box hint of 1400 makes too_wide 136, and
    // the list narrows by that much.
    const QSize room = screen->availableGeometry().size() - window_frame_allowance;
    const int too_wide = box_size().width() - room.width();
    if (too_wide > 0)
        list->fit_to_width(list->width() - too_wide);
    // Height is checked after width, because fit_to_width recomputes the height for the narrower
    // wrapping.
    const int too_high = box_size().height() - room.height();
    if (too_high > 0)
        list->limit_height(list->height() - too_high);
}

QString failed_files_question::text() const
{
    // Heading, then the list's plain text, then the question after a blank line.
    QString whole = heading->text() + QLatin1Char('\n') + list->toPlainText();
    if (question)
        whole += QStringLiteral("\n\n ") + question->text();
    return whole;
}

QString failed_files_question::title_of(kind which)
{
    switch (which) {
    case kind::fix_failed: return tr("Continue?");
    case kind::undo_failed:
    case kind::restored_with_warnings: return tr("Undo");
    case kind::nothing_fixed:
    case kind::written_with_warnings: return tr("Fix time");
    case kind::left_out:
    case kind::found_beside: return tr("Load files");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString failed_files_question::heading_of(kind which, int count)
{
    switch (which) {
    case kind::fix_failed:
    case kind::nothing_fixed: return tr("The following %n file(s) could not be fixed:", nullptr, count);
    case kind::undo_failed: return tr("The following %n file(s) could not be restored:", nullptr, count);
    case kind::written_with_warnings:
        return tr("The following %n file(s) were fixed, but ExifTool warned that it changed more in them:", nullptr,
                  count);
    case kind::restored_with_warnings:
        return tr("The following %n file(s) were restored, but ExifTool warned of changes that the undo does not "
                  "take back:",
                  nullptr, count);
    case kind::left_out: return tr("The following %n file(s) were left out:", nullptr, count);
    case kind::found_beside:
        // The count here covers files or folders, since a find belongs to a folder when it has no
        // photo.
        return tr("Datewell found files of its own that a Datewell that was ended had left, belonging to the "
                  "following %n file(s) or folder(s):",
                  nullptr, count);
    }
    return QString();
}

bool failed_files_question::ask_undo(QWidget* parent, const QList<failed_file>& files, int written_files)
{
    failed_files_question box(parent, files, kind::fix_failed, written_files);
    // Accepted means the Undo button was pressed.
    return box.exec() == QDialog::Accepted;
}

void failed_files_question::report(QWidget* parent, const QList<failed_file>& files, kind which)
{
    failed_files_question box(parent, files, which);
    box.exec();
}

QString failed_files_question::list_text(const QList<failed_file>& files)
{
    QStringList lines;
    // The lines are the same ones the list shows, without their colours.
    for (const failed_file& file : files)
        lines << failed_files_list::lines_of(file);
    return lines.join(QLatin1Char('\n'));
}
