#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QVBoxLayout;

namespace orv {

// The toolkit's About box: a header band with the product logo, the version,
// the maker's web site, a line that opens the library information and the
// notice line with the build's revision.
class dialog_about : public QDialog
{
    Q_OBJECT
public:
    // logo_band_height - logo_margin is the logo's height in pixels.
    dialog_about(QWidget* parent, bool unused, const QString& header_sheet, int logo_band_height, int logo_margin);

    // Centres the box on widget when it then fits on the screen, makes it
    // application-modal and runs it.
    int exec_centered_on(QWidget* widget);

    // Makes the library line open the default library box.
    void default_3rdparty_libs(bool exiftool, bool freeimage);

    QVBoxLayout* layout;
    std::function<void(QWidget*)> show_3rdparty_libs;
};

} // namespace orv
