#pragma once

#include "orv/main_window.h"

// The one main window of Datewell.
class MainWindow : public orv::main_window
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
};
