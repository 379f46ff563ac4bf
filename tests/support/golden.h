#pragma once
// Golden files: printed output and exports compared as text with a stored file. With
// TORVALA_GOLDEN_SCHREIBEN=1 in the environment the stored file is written instead, so a wanted
// change of layout is taken over and shows in review as a diff.
#include <QString>
#include <gtest/gtest.h>

::testing::AssertionResult gleichGoldenerDatei(const QString& text, const QString& datei);

// Runs a program and returns what it wrote to standard output; empty on failure.
QString programmAusgabe(const QString& programm, const QStringList& argumente);
QByteArray programmAusgabeRoh(const QString& programm, const QStringList& argumente);
