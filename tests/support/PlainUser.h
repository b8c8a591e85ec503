// Permission bits do not stop root. A test of what a user is not allowed to do runs its piece in a
// child process as the user the tests run as or, under root, as the user "nobody".
#ifndef MOXVIEW_TESTS_PLAIN_USER_H
#define MOXVIEW_TESTS_PLAIN_USER_H

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "Diagnostics.h"

const uid_t kNobody = 65534;

// The messages the piece printed in the child process, or nothing when the child could not become
// a user that permission bits bind.
inline std::optional<std::string> messagesAsPlainUser(const std::function<void()>& piece) {
    int output[2];
    if (pipe(output) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(output[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        MessageCapture capture;
        piece();
        const std::string text = capture.take();
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t written = ::write(output[1], text.data() + sent, text.size() - sent);
            if (written <= 0)
                _exit(3);
            sent += size_t(written);
        }
        _exit(0);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(output[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    close(output[0]);
    int status = -1;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// While it lives, the folder takes no new file from the plain user, though the file in it stays
// writable by that user: the folder's mode is 0555, the file's 0644 and, under root, the file is
// nobody's. Every folder above it must let the plain user pass.
class FolderWithoutNewFiles {
public:
    FolderWithoutNewFiles(std::string folder, const std::string& file) : folder(std::move(folder)) {
        if (geteuid() == 0 && chown(file.c_str(), kNobody, kNobody) != 0)
            ADD_FAILURE() << "cannot give " << file << " to nobody";
        if (chmod(file.c_str(), 0644) != 0 || chmod(this->folder.c_str(), 0555) != 0)
            ADD_FAILURE() << "cannot set the modes of " << this->folder;
    }
    ~FolderWithoutNewFiles() { chmod(folder.c_str(), 0755); }
    FolderWithoutNewFiles(const FolderWithoutNewFiles&) = delete;
    FolderWithoutNewFiles& operator=(const FolderWithoutNewFiles&) = delete;

private:
    std::string folder;
};

#endif
