// While it lives, every write of this process beyond the given file size fails with EFBIG ("File
// too large"), as a full disk makes a write fail part-way, without mounting a small file system.
#ifndef MOXVIEW_TESTS_FILE_SIZE_LIMIT_H
#define MOXVIEW_TESTS_FILE_SIZE_LIMIT_H

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t const& bytes) {
        // Beyond the limit the kernel also sends SIGXFSZ, which would end the test program.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            ADD_FAILURE() << "cannot read the file size limit";
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
            ADD_FAILURE() << "cannot set the file size limit";
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(FileSizeLimit const&) = delete;
    FileSizeLimit& operator=(FileSizeLimit const&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

#endif
