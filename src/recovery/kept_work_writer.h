// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "recovery/unsaved_work_format.h"

namespace recovery {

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
        std::optional<UnsavedWork> work;
    };

    KeptWorkWriter();
    // Runs the job in hand and the one waiting to their end first.
    ~KeptWorkWriter();
    KeptWorkWriter(const KeptWorkWriter&) = delete;
    KeptWorkWriter& operator=(const KeptWorkWriter&) = delete;

    void submit(Job job);
    // Returns once every job submitted has run.
    void finish();
    // Whether a job failed since the last call; the failure is forgotten.
    bool takeFailure();

private:
    void run();
    void write(const Job& job);
    QByteArray slotLine(std::size_t slot, const KeptText& text);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    // Only the writing thread touches these.
    struct CachedLine {
        KeptText text;
        QByteArray line;
    };
    std::vector<CachedLine> lines_;
    std::thread thread_;  // last: it starts once everything it uses is made
};

}  // namespace recovery
