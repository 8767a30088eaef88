#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

// Several Qt Test classes in one executable: each source file registers its
// class with NORBEA_REGISTER_TEST, and NORBEA_TEST_SUITE_MAIN runs them all in
// turn; the exit status counts the failures of all of them.
namespace testsuite {

using Factory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<Factory>& registry() {
    static std::vector<Factory> factories;
    return factories;
}

template <typename T>
struct Registration {
    Registration() {
        registry().push_back([] { return std::make_unique<T>(); });
    }
};

inline int runAll(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const Factory& make : registry()) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}

}  // namespace testsuite

#define NORBEA_REGISTER_TEST(Class) \
    static const testsuite::Registration<Class> registration##Class  // NOLINT

#define NORBEA_TEST_SUITE_MAIN                \
    int main(int argc, char** argv) {         \
        return testsuite::runAll(argc, argv); \
    }
