// The saved log's text and the network report of the log window.
#include "orv/application_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QHostAddress>
#include <QTextEdit>

namespace orv {

namespace {

// Rule of 80 dashes between the header, the network report and each application's log in the saved
// text.
const QString separator(80, QLatin1Char('-'));

} // namespace

// Name stem only, with no folder or extension: the application name, " Log " and the current whole
// seconds since the epoch. save_log adds the desktop folder and ".log".
QString application_log::log_file_name()
{
    return QCoreApplication::applicationName() + QStringLiteral(" Log ")
           + QString::number(QDateTime::currentSecsSinceEpoch());
}

// Order is a header (name, version, install folder, local date), a rule, the network report, a
// rule, this application's own log, then each other entry in logs under its own "Application:"
// heading.
QString application_log::report_text() const
{
    const QString application = QCoreApplication::applicationName();
    QString text;
    text += QStringLiteral("Application: %1 (%2)\n").arg(application, QCoreApplication::applicationVersion());
    text += QStringLiteral("Installed at: ") + QCoreApplication::applicationDirPath() + QLatin1Char('\n');
    text += QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::TextDate) + QLatin1Char('\n');
    text += separator + QLatin1Char('\n');
    text += network_report();
    text += separator + QStringLiteral("\n\n");
    text += log_text(application);
    for (const log_entry& entry : logs) {
        // This application's log was already written above, so it is skipped here rather than
        // shown twice.
        if (entry.name == application)
            continue;
        text += QStringLiteral("\n\n") + separator + QStringLiteral("\nApplication: ") + entry.name
                + QLatin1Char('\n') + entry.text;
    }
    return text;
}

// Names each set flag in the table's order and joins them with "|"; for example, IsUp plus
// IsRunning gives "IsUp|IsRunning". Flags not in the table are not listed, and with none set the
// result is an empty string.
QString application_log::network_flags_text(QNetworkInterface::InterfaceFlags flags)
{
    static const std::pair<QNetworkInterface::InterfaceFlag, const char*> names[] = {
        {QNetworkInterface::IsUp, "IsUp"},
        {QNetworkInterface::IsRunning, "IsRunning"},
        {QNetworkInterface::CanBroadcast, "CanBroadcast"},
        {QNetworkInterface::IsLoopBack, "IsLoopBack"},
        {QNetworkInterface::IsPointToPoint, "IsPointToPoint"},
        {QNetworkInterface::CanMulticast, "CanMulticast"},
    };
    QStringList set;
    for (const auto& [flag, name] : names) {
        if (flags.testFlag(flag))
            set << QLatin1String(name);
    }
    return set.join(QLatin1Char('|'));
}

// Each interface adds a header line, a tab-indented flags line and one tab-indented line per
// address entry.
QString application_log::network_report()
{
    QString text;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        text += QStringLiteral("Interface: %1 (%2) HW: %3\n")
                    .arg(interface.name(), interface.humanReadableName(), interface.hardwareAddress());
        text += QLatin1Char('\t') + network_flags_text(interface.flags()) + QLatin1Char('\n');
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries)
            text += network_address_line(entry);
    }
    return text;
}

QString application_log::network_address_line(const QNetworkAddressEntry& entry)
{
    // One pass: a scope id may hold "%1" and the like.
    return QStringLiteral("\tAddress: %1/%2\n").arg(entry.ip().toString(), QString::number(entry.prefixLength()));
}

// A parentless window with its own report, taken at this call. Application modality blocks the
// other windows until it closes, and WA_DeleteOnClose frees it then, since nothing else owns it.
void application_log::show_network_report()
{
    auto* report = new QTextEdit;
    report->setWindowTitle(tr("Network report"));
    report->setWindowModality(Qt::ApplicationModal);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->setReadOnly(true);
    report->setWordWrapMode(QTextOption::NoWrap);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    report->setFont(font);
    report->setPlainText(network_report());
    // Opens no smaller than its size hint, even though lines do not wrap.
    report->setMinimumSize(report->sizeHint());
    report->show();
}

} // namespace orv
