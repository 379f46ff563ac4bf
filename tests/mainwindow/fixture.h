#pragma once
// A fresh program folder and environment per test; the icons come from the build's Grafik/.
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "support/testfolder.h"

#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

class Hauptfenster : public ::testing::Test {
protected:
    TestFolder dir;
    std::unique_ptr<hauptfenster::MDIForm1> w;

    void SetUp() override
    {
        hauptfenster::umgebungZuruecksetzen();
        auto& u = hauptfenster::umgebung();
        u.programmVerzeichnis = dir.path() + u'/';
        u.grafikVerzeichnis = QStringLiteral(TORVALA_PROGRAM_DIR "/Grafik/");
    }
    void TearDown() override
    {
        w.reset();
        hauptfenster::umgebungZuruecksetzen();
    }
    hauptfenster::MDIForm1& neu()
    {
        w.reset();
        w = std::make_unique<hauptfenster::MDIForm1>();
        return *w;
    }
    // A stand-in work window whose caption shows its mode.
    static QWidget* fenster(const QString& name, const QString& titel)
    {
        auto* f = new QWidget;
        f->setObjectName(name);
        f->setWindowTitle(titel);
        return f;
    }
};
