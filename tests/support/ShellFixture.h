#pragma once
// The real form set on a program folder, for one test or one test case:
// message boxes are recorded from the start. On destruction every window the
// test opened goes (viewer, logins, exams), the form set is destroyed and
// every static hook a test may have set is back at its default, so the next
// test meets a fresh shell whatever this one changed.
#include <QString>

class ShellFixture {
public:
    explicit ShellFixture(const QString &programFolder);
    ~ShellFixture();
    ShellFixture(const ShellFixture &) = delete;
    ShellFixture &operator=(const ShellFixture &) = delete;
};
