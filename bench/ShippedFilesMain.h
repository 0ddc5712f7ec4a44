#pragma once
// The entry point of a benchmark program that starts the main window: a QApplication on the
// offscreen platform, and the shipped files (configuration, language and message files) read
// from beside the program, one folder up from the benchmarks.
#include "mainwindow/ProgramDirectory.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QString dir = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalFilePath();
    SetProgramDirectory(dir.toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
