// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/text_snapshot.h"
#include "recovery/unsaved_work_format.h"

namespace recovery {

// The work one keeping hands the writer: each slot's text as it stood then,
// or nothing for a slot that holds what the memo file gives. The snapshots
// of edited columns are joined on the writer's thread.
struct KeptWork {
    QString settingsFile;
    QString memoFile;
    std::vector<SnapshotPtr> texts;  // slots 0, 1, ...

    bool anyEdited() const;
};

// Writes and removes recovery files on a thread of its own, so that typing
// never waits for the escaping, the encoding and the disk. One job runs at a
// time; a job submitted while another waits replaces the waiting one, which
// the newer makes stale. Each slot's line is made again only when its text
// changed since the last job that wrote it.
class KeptWorkWriter {
public:
    struct Job {
        QString path;
        // The work to write; nothing removes the file at `path`.
        std::optional<KeptWork> work;
    };

    KeptWorkWriter();
    // Runs the job in hand and the one waiting to their end first.
    ~KeptWorkWriter();
    KeptWorkWriter(const KeptWorkWriter&) = delete;
    KeptWorkWriter& operator=(const KeptWorkWriter&) = delete;

    void submit(Job job);
    // Returns once every job submitted has run.
    void finish();
    // What the jobs run since the last call came to: the last failure's
    // reason, and whether one went well; both are forgotten.
    struct Outcome {
        std::optional<QString> failure;
        bool succeeded = false;
    };
    Outcome takeOutcome();
    // Whether the file at `path` is still the one the last job wrote there:
    // the same file, of the same size, written at the same moment. True
    // while a job is yet to run. Someone may have removed or replaced it.
    bool stillAsWritten(const QString& path);
    // Called on the writing thread after each job, once the job's outcome
    // can be taken.
    void setWhenDone(std::function<void()> whenDone);

private:
    void run();
    void write(const Job& job);
    struct Written;
    static std::optional<Written> identityOf(const Job& job);
    QByteArray slotLine(std::size_t slot, const SnapshotPtr& text);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    Outcome outcome_;
    bool stopping_ = false;
    struct Written {
        QString path;
        dev_t device;
        ino_t inode;
        off_t size;
        struct timespec modified;
    };
    std::optional<Written> written_;
    std::function<void()> whenDone_;
    // Only the writing thread touches these.
    struct CachedLine {
        KeptText text;
        QByteArray line;
    };
    std::vector<CachedLine> lines_;
    std::thread thread_;  // started by the first job
};

}  // namespace recovery
