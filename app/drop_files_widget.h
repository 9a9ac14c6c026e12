#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>

class QDragEnterEvent;
class QDropEvent;

// The area of the main window onto which files and folders are dragged.
// A drop becomes a list of local file paths: dropped files as they are, and
// the readable, non-hidden files directly inside each dropped folder.
class drop_files_widget : public QWidget
{
    Q_OBJECT
public:
    explicit drop_files_widget(QWidget* parent = nullptr);
    ~drop_files_widget() override = default;

    // The dialog that tells the user when a dropped folder's disk does not
    // answer while it is listed.
    void show_listing_in(QProgressDialog* progress) { listing_progress = progress; }

signals:
    // Once per drop, in the order of the dropped URLs; may be empty.
    void files_dropped(QStringList filenames);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QPointer<QProgressDialog> listing_progress;
};
