/*
 * Builds the settings dialog from code: a panel holding a language combobox whose entries carry
 * the language codes "de" and "en" as item data. The current language picks the entry shown at
 * first, and only after that is the change handler connected, so that opening the dialog writes
 * nothing to the settings.
 */
#include "app/dialog_settings.h"

#include "orv/language.h"
#include "orv/styled_inputs.h"

#include <QGridLayout>
#include <QLabel>

dialog_settings::dialog_settings(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* outer = new QGridLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setHorizontalSpacing(0);
    outer->setVerticalSpacing(0);

    auto* inner = new QGridLayout;
    inner->setContentsMargins(10, 10, 10, 10);
    inner->setHorizontalSpacing(4);
    inner->setVerticalSpacing(8);

    outer->addWidget(new orv::panel(inner, false));
    setLayout(outer);

    auto* language = new orv::combobox(false, nullptr);
    language->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language->setMaxVisibleItems(5);
    language->setMinimumWidth(100);

    inner->addWidget(new QLabel(tr("Language:")), 0, 0);
    inner->addWidget(language, 0, 1);

    // Looks up the entries by their exact, case-sensitive code rather than by their position in
    // the list.
    const int german = language->findData(QStringLiteral("de"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int english = language->findData(QStringLiteral("en"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Any suffix other than "de" selects English.
    const bool is_german = orv::get_language_suffix(QStringLiteral("lang")) == QLatin1String("de");
    language->setCurrentIndex(is_german ? german : english);

    // Connected only now: the initial selection writes nothing.
    connect(language, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, language](int) {
        // Stores the code of the new entry ("de" or "en"), not its label.
        settings.setValue(QStringLiteral("lang"), language->currentData(Qt::UserRole).toString());
    });

    const QSize hint = sizeHint();
    // Widens the hint by a fifth and fixes the size: for example, a hint 250 pixels wide gives a
    // dialog 300 pixels wide that cannot be resized.
    setFixedSize(static_cast<int>(hint.width() * 1.2), hint.height());
}
