#include "app/mainwindow.h"

#include "app/application_fonts.h"

#include <QLabel>

MainWindow::MainWindow(QWidget* parent)
    : orv::main_window(parent)
{
    register_application_fonts();
    setWindowTitle(QStringLiteral("Datewell"));
    auto* label = new QLabel(tr("Datewell"), this);
    setCentralWidget(label);
    resize(800, 600);
}

MainWindow::~MainWindow() = default;
