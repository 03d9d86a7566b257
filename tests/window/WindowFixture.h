#pragma once

#include "FakePrompts.h"
#include "ScriptedBrowser.h"
#include "ScriptedServiceManager.h"
#include "shell/uniZizoro.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main window over scripted browsers, prompts and service manager, in a
// folder of its own that has a "db" subfolder.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("db")));
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, folder.path());
    }

    template <typename Widget>
    Widget *find(const char *name) const
    {
        auto *widget = window->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString settingsFile() const { return folder.path() + QStringLiteral("/db/prm.ini"); }

    void writeSettings(const QByteArray &bytes) const
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readSettings() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Processes events until done() holds or five seconds have passed.
    static bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }

    // Shows the window and waits for the settings, which always leave a row
    // of the prefecture list highlighted.
    void showAndLoad()
    {
        window->show();
        auto *list = find<QListWidget>("clstArea");
        ASSERT_TRUE(waitFor([list] { return list->currentRow() >= 0; }));
    }

    QVector<bool> rowTicks() const
    {
        auto *list = find<QListWidget>("clstArea");
        QVector<bool> ticks;
        for (int row = 0; row < list->count(); ++row)
            ticks << (list->item(row)->checkState() == Qt::Checked);
        return ticks;
    }

    QTemporaryDir folder;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakePrompts prompts;
    ScriptedServiceManager services;
    std::unique_ptr<TFrmMain> window;
};
