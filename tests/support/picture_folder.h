#pragma once

#include "activities/game.h"
#include "game_printing.h"
#include "virtual_time.h"

#include <QColor>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary game laid out like an install: the program's folder is <folder>/bin and
// the pictures lie in <folder>/share/games/pilemo/. It starts with every picture the
// game reads, each 32x32 and filled with its own colour.
class PictureFolder {
public:
    PictureFolder();
    QString programFolder() const;
    QString path(const QString& file) const;
    void write(const QString& file, QSize size, QColor colour = Qt::magenta) const;
    void remove(const QString& file) const;
    // When the file last changed, as the file system keeps it and the store reads it.
    qint64 changedNs(const QString& file) const;

private:
    QTemporaryDir dir_;
};

class FakePlatform : public Platform {
public:
    explicit FakePlatform(QString folder, WallClock& clock = systemClock())
        : folder_(std::move(folder)), clock_(clock)
    {
    }
    QString programFolder() const override { return folder_; }
    void quit() override { ++quitCalls; }
    void beep() override { ++beeps; }
    WallClock& clock() const override { return clock_; }
    int quitCalls = 0;
    int beeps = 0;

private:
    QString folder_;
    WallClock& clock_;
};

// A started game on a generated picture folder, driven in virtual time.
class GameTest : public ::testing::Test {
protected:
    GameTest() : platform(pictures.programFolder()), game(platform), form(game.form1) { form.Form_Load(); }

    void runUntil(qint64 ms) { stepTo(game.scheduler, ms); }
    QString shown(const Element& image) const { return image.picture.name; }

    PictureFolder pictures;
    FakePlatform platform;
    Game game;
    Form1& form;
};
