// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QtTest>

#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"
#include "support/fresh_folder.h"
#include "support/handler_spy.h"
#include "support/modal_answer.h"

// The real strip of a widget test: the Qt toolkit and the controller in a
// folder of their own (no settings or recovery file of another run), its
// window not yet shown.
class StripUnderTest {
public:
    enum class StartupTimer {
        Run,      // the start-up reload has run: a test's texts come after it
        Pending,  // the timer has not ticked yet
    };
    enum class Handlers {
        Direct,  // the events go to the controller
        Spied,   // through `spy`, which records them
    };

    QtToolkit tk{freshFolder()};
    StripController form{tk};
    HandlerSpy spy{form};
    MainWindow& w = tk.window();

    // Shows the window through Form_Load and waits until it is exposed and
    // active, as a window the user just started.
    void start(StartupTimer timer, Handlers handlers = Handlers::Direct) {
        tk.start(handlers == Handlers::Spied ? static_cast<EventHandlers&>(spy) : form);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (timer == StartupTimer::Run)
            QTRY_VERIFY(!tk.startupTimer().isActive());
    }

    ColumnBox* col(int i) const { return w.column(i); }
    QAbstractButton* button(window::Button b) const { return w.button(b); }
    int note() const { return form.state().slotStore.note(); }
    void clickNoteButton() { QTest::mouseClick(button(window::Button::Note), Qt::LeftButton); }

    // Clicks the load or save button and gives its file dialog `answer`;
    // returns the texts of the message boxes that followed, each closed.
    QStringList clickAnswering(window::Button b, ModalAnswer::FileDialogAnswer answer) {
        ModalAnswer modal(std::move(answer));
        button(b)->click();
        if (!modal.answered())
            QTest::qFail("no file dialog opened", __FILE__, __LINE__);
        return modal.messages;
    }
};

// A strip started as a test asks.
class StartedStrip : public StripUnderTest {
public:
    explicit StartedStrip(StartupTimer timer = StartupTimer::Run,
                          Handlers handlers = Handlers::Direct) {
        start(timer, handlers);
    }
};
