// With "lang" = "de" and the translators installed as main installs them,
// the window, its dialogs and the toolkit's windows speak German; the
// translation files the program loads are in the resources; and no message
// of the translation sources is unfinished or lost a placeholder.
#include "app/dialog_settings.h"
#include "app/failed_files_question.h"
#include "app/mainwindow.h"
#include "app/translators.h"
#include "support/modal_answerer.h"

#include "orv/application_log.h"
#include "orv/dialog_about.h"
#include "orv/language.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

class tst_translations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void main_window_texts_are_german_data();
    void main_window_texts_are_german();
    void main_window_shows_no_translated_source_text();
    void settings_dialog_is_german();
    void toolkit_windows_are_german();
    void toolkit_message_box_is_german();

    void loaded_files_are_present_data();
    void loaded_files_are_present();
    void toolkit_translations_speak_their_language_data();
    void toolkit_translations_speak_their_language();

    void sources_are_finished_and_keep_placeholders_data();
    void sources_are_finished_and_keep_placeholders();
    void file_counts_are_german_data();
    void file_counts_are_german();
    void german_quotes_are_german_data();
    void german_quotes_are_german();
    void a_quit_is_not_told_as_datewell_being_ended();
};

namespace {

// One <message> of a .ts file, with the context whose <name> came before it.
struct ts_message
{
    QString context;
    QString source;
    QString translation; // the first plural form of a text that counts
    QStringList forms;   // its plural forms; the translation alone otherwise
    // Taken from the translation element's type attribute; any non-empty value counts as not
    // finished.
    QString type; // "unfinished", "obsolete", "vanished" or empty when finished
};

// The text of the <translation> element the reader stands on: its plural forms
// (<numerusform>), or its one text.
QStringList translation_forms(QXmlStreamReader& xml)
{
    // Stops at the first end tag it meets on its own, which is the translation's. Each
    // numerusform's end tag is consumed by readElementText, and whitespace between plural forms
    // gathers in text but is ignored once forms were found.
    QStringList forms;
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("numerusform"))
            forms << xml.readElementText();
        else if (token == QXmlStreamReader::Characters)
            text += xml.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return forms.isEmpty() ? QStringList{text} : forms;
}

QString translations_folder()
{
    // DATEWELL_SOURCE_DIR comes from the build, so the checks below read the .ts sources in the
    // tree, not the compiled .qm files in the resources.
    return QStringLiteral(DATEWELL_SOURCE_DIR "/resources/translations/");
}

// The messages of a .ts file; an empty list when it cannot be read.
QList<ts_message> read_ts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ts_message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    ts_message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Only start tags matter: name, message, source and translation are each read once, in
        // document order.
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // The reset keeps the current context and clears anything left from the previous
            // message.
            message = ts_message{context, {}, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.forms = translation_forms(xml);
            message.translation = message.forms.first();
            // A message is recorded when its translation is read, so its source must come before
            // it, as it does in .ts files.
            messages.append(message);
        }
    }
    // Any XML error drops every message, so callers that require a non-empty list fail instead of
    // checking half a file.
    return xml.hasError() ? QList<ts_message>{} : messages;
}

// "%1", "%2", ... and the progress bar's "%v" and "%m", sorted.
QStringList placeholders(const QString& text)
{
    // %n is left out on purpose: plural counts are checked apart, since a singular form may drop
    // it.
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|[vm])"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(0));
    // Sorting lets a translation reorder its placeholders: "%2 von %1" matches "%1 of %2".
    // Duplicates are kept, so the number of each placeholder must match too.
    std::sort(found.begin(), found.end());
    return found;
}

// Every text a user can see on widget and its children: window title,
// label and button texts, tooltips.
QStringList shown_texts(QWidget* widget)
{
    QStringList texts{widget->windowTitle(), widget->toolTip()};
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        texts.append(child->toolTip());
        if (auto* label = qobject_cast<QLabel*>(child))
            texts.append(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts.append(button->text());
    }
    // Drops the titles, tooltips and texts that are unset or empty, so they never match anything.
    texts.removeAll(QString());
    return texts;
}

} // namespace

void tst_translations::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Datewell-translations-test"));
    QSettings settings;
    // Clearing first means no setting left from an earlier run can affect the language read below.
    settings.clear();
    settings.setValue(QStringLiteral("lang"), QStringLiteral("de"));
    settings.sync();

    const QString suffix = orv::get_language_suffix(QStringLiteral("lang"));
    QCOMPARE(suffix, QStringLiteral("de"));
    // Installed before any widget is built, so every window the tests create afterwards is
    // translated.
    install_translators(suffix);
}

void tst_translations::main_window_texts_are_german_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("settings button tooltip") << "Anwendungseinstellungen ändern";
    QTest::newRow("load button tooltip") << "Bilder laden";
    QTest::newRow("fix button tooltip") << "Änderungen auf die Zeitstempel der Bilder anwenden";
    QTest::newRow("offset form label") << "Jahr";
    QTest::newRow("offset form time-zone label") << "Zeitzone (h)";
    QTest::newRow("offset form tooltip")
        << "Die Zeitstempel der Fotos um diesen Wert ändern (positive und negative Werte sind möglich)";
    QTest::newRow("format form caption") << "Datumsformat";
    QTest::newRow("format form choice") << "TT.MM.JJJJ";
}

void tst_translations::main_window_texts_are_german()
{
    QFETCH(QString, text);
    MainWindow window;
    QVERIFY2(shown_texts(&window).contains(text), qPrintable(text));
}

void tst_translations::main_window_shows_no_translated_source_text()
{
    // Every application text whose German differs from its English source
    // must not show in English.
    QSet<QString> english;
    // Sources whose German is the same as the English are left out, so names and other texts that
    // do not change are not counted as untranslated.
    for (const ts_message& message : read_ts(translations_folder() + QStringLiteral("de.ts")))
        if (message.translation != message.source)
            english.insert(message.source);
    QVERIFY(!english.isEmpty());

    MainWindow window;
    for (const QString& text : shown_texts(&window))
        QVERIFY2(!english.contains(text), qPrintable(text));

    auto* table = window.findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(table);
    QAbstractItemModel* model = table->model();
    // Header texts come from the model rather than from widgets, so shown_texts does not see them
    // and they are checked here.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fotos"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Aufnahmezeit"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Neue Aufnahmezeit"));
}

void tst_translations::settings_dialog_is_german()
{
    dialog_settings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    QVERIFY(shown_texts(&dialog).contains(QStringLiteral("Sprache:")));
}

void tst_translations::toolkit_windows_are_german()
{
    orv::application_log log;
    QWidget* log_window = log.log_window();
    QVERIFY(log_window);
    QCOMPARE(log_window->windowTitle(), QStringLiteral("Anwendungsprotokoll"));
    const QStringList log_texts = shown_texts(log_window);
    QVERIFY2(log_texts.contains(QStringLiteral("Protokoll leeren")), qPrintable(log_texts.join('|')));
    QVERIFY(log_texts.contains(QStringLiteral("Netzwerkbericht")));

    orv::dialog_about about(nullptr, false, QString(), 80, 10);
    QCOMPARE(about.windowTitle(), QStringLiteral("Über"));
    QVERIFY(shown_texts(&about).contains(QStringLiteral("Hier klicken für Informationen zu Drittanbieter-Bibliotheken")));
    QVERIFY(shown_texts(&about).contains(QStringLiteral("Webseite:")));
}

void tst_translations::toolkit_message_box_is_german()
{
    // "lang" is "de", so coming from "en" the language counts as changed.
    modal_answerer answerer;
    // The queued No answers the single restart box, so the call returns false and the test
    // continues without quitting.
    answerer.queue(QMessageBox::No);
    QVERIFY(!orv::ask_for_application_restart_if_language_changed(nullptr, QStringLiteral("en")));
    QCOMPARE(answerer.seen.size(), 1);
    const modal_answerer::seen_box& box = answerer.seen.first();
    QCOMPARE(box.title, QStringLiteral("Sprache der Anwendung geändert"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Die Sprache der Anwendung wurde geändert.\n")), qPrintable(box.text));
    QCOMPARE(box.yes_text, QStringLiteral("Jetzt beenden"));
    QCOMPARE(box.no_text, QStringLiteral("Weiterarbeiten"));
}

void tst_translations::loaded_files_are_present_data()
{
    // Loaded the way main loads them: name without ".qm", and a folder for Qt's own.
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QString>("directory");
    QTest::newRow("application de") << ":/translations/de" << QString();
    QTest::newRow("toolkit de") << ":/translations/toolkit_de" << QString();
    QTest::newRow("toolkit es") << ":/translations/toolkit_es" << QString();
    QTest::newRow("toolkit fr") << ":/translations/toolkit_fr" << QString();
    QTest::newRow("toolkit it") << ":/translations/toolkit_it" << QString();
    // Qt's own catalogue is loaded from the Qt installation's translations folder, not from the
    // program's resources.
    QTest::newRow("Qt's own de") << "qt_de" << QLibraryInfo::location(QLibraryInfo::TranslationsPath);
}

void tst_translations::loaded_files_are_present()
{
    QFETCH(QString, file_name);
    QFETCH(QString, directory);
    QTranslator translator;
    // Names are given without ".qm"; QTranslator::load tries the name with that suffix added.
    QVERIFY2(translator.load(file_name, directory), qPrintable(file_name));
    // A file that loads but holds no messages would still leave the texts in English, so it fails
    // here.
    QVERIFY(!translator.isEmpty());
}

void tst_translations::toolkit_translations_speak_their_language_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("log_title");
    QTest::addColumn<QString>("quit_now");
    QTest::newRow("de") << "de" << "Anwendungsprotokoll" << "Jetzt beenden";
    QTest::newRow("es") << "es" << "Registro de la aplicación" << "Salir ahora";
    QTest::newRow("fr") << "fr" << "Journal de l'application" << "Quitter maintenant";
    QTest::newRow("it") << "it" << "Registro dell'applicazione" << "Esci ora";
}

void tst_translations::toolkit_translations_speak_their_language()
{
    QFETCH(QString, suffix);
    QFETCH(QString, log_title);
    QFETCH(QString, quit_now);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/toolkit_") + suffix));
    // Each suffix must translate the same two toolkit messages into its own language, which shows
    // the files were not mixed up.
    QCOMPARE(translator.translate("orv::application_log", "Application Log"), log_title);
    QCOMPARE(translator.translate("QObject", "Quit now"), quit_now);
}

void tst_translations::sources_are_finished_and_keep_placeholders_data()
{
    QTest::addColumn<QString>("file_name");
    for (const char* name : {"de.ts", "en.ts", "toolkit_de.ts", "toolkit_es.ts", "toolkit_fr.ts", "toolkit_it.ts"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_translations::sources_are_finished_and_keep_placeholders()
{
    QFETCH(QString, file_name);
    const QList<ts_message> messages = read_ts(translations_folder() + file_name);
    QVERIFY2(!messages.isEmpty(), qPrintable(file_name));
    for (const ts_message& m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" ") + where));
        // German and English know one singular and one plural.
        QVERIFY2(m.forms.size() == (m.source.contains(QLatin1String("%n")) ? 2 : 1), qPrintable(where));
        for (const QString& form : m.forms) {
            QVERIFY2(!form.isEmpty(), qPrintable(where));
            QVERIFY2(placeholders(form) == placeholders(m.source), qPrintable(where));
            // Line breaks must match the source, so multi-line texts keep their layout in every
            // language.
            QVERIFY2(form.count(QLatin1Char('\n')) == m.source.count(QLatin1Char('\n')), qPrintable(where));
        }
        // The plural says how many; the singular may say "the file" instead.
        if (m.forms.size() == 2)
            QVERIFY2(m.forms[1].contains(QLatin1String("%n")), qPrintable(where));
    }
}

void tst_translations::file_counts_are_german_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("question");
    QTest::newRow("one file, one kept") << 1 << "Die folgende Datei konnte nicht korrigiert werden:"
                                         << "Möchten Sie die Änderungen an der anderen Datei behalten?";
    QTest::newRow("three files, four kept") << 3 << "Die folgenden 3 Dateien konnten nicht korrigiert werden:"
                                             << "Möchten Sie die Änderungen an den anderen 4 Dateien behalten?";
}

void tst_translations::file_counts_are_german()
{
    QFETCH(int, count);
    QFETCH(QString, heading);
    QFETCH(QString, question);
    QList<failed_file> files;
    for (int i = 0; i < count; ++i)
        files << failed_file{QStringLiteral("/a/%1.jpg").arg(i), QString()};
    // The last argument is the count of other files whose changes were kept: 1 in the singular
    // row, 4 in the plural one, which the questions expect.
    const failed_files_question box(nullptr, files, failed_files_question::kind::fix_failed, count == 1 ? 1 : 4);
    QVERIFY2(box.text().startsWith(heading + QLatin1Char('\n')), qPrintable(box.text()));
    QVERIFY2(box.text().endsWith(question), qPrintable(box.text()));
}

void tst_translations::german_quotes_are_german_data()
{
    QTest::addColumn<QString>("file_name");
    for (const char* name : {"de.ts", "toolkit_de.ts"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// German texts quote as German does, „so“, never "so": a box that joins
// several texts then quotes one way.
void tst_translations::german_quotes_are_german()
{
    QFETCH(QString, file_name);
    const QList<ts_message> messages = read_ts(translations_folder() + file_name);
    QVERIFY(!messages.isEmpty());
    for (const ts_message& m : messages) {
        for (const QString& form : m.forms) {
            QVERIFY2(!form.contains(QLatin1Char('"')), qPrintable(form));
            // Each opening low quote must have a closing high quote, so the counts of the two
            // characters must be equal.
            QVERIFY2(form.count(QChar(0x201E)) == form.count(QChar(0x201C)), qPrintable(form));
        }
    }
}

// "Datewell quit" (the user, or the system at logout, asked it to) is not
// "Datewell was ended" (killed, or a power cut), which the German "Datewell
// wurde beendet" says.
void tst_translations::a_quit_is_not_told_as_datewell_being_ended()
{
    int quit_texts = 0;
    for (const ts_message& m : read_ts(translations_folder() + QStringLiteral("de.ts"))) {
        if (!m.source.startsWith(QLatin1String("Datewell quit"))
            && !m.source.startsWith(QLatin1String("Datewell was quitting")))
            continue;
        ++quit_texts;
        // Both the phrase "wurde beendet" and the adjective form "beendetes" are refused.
        QVERIFY2(!m.translation.contains(QLatin1String("wurde beendet"))
                     && !m.translation.contains(QLatin1String("beendetes")),
                 qPrintable(m.translation));
    }
    // At least five matching sources are required, so a renamed source cannot let the loop pass by
    // checking none.
    QVERIFY(quit_texts >= 5);
}

QTEST_MAIN(tst_translations)
#include "tst_translations.moc"
