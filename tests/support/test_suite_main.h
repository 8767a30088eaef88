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

// Whether `test` has a test function of that name ("name" or "name:tag").
inline bool hasFunction(const QObject& test, const QByteArray& arg) {
    const qsizetype tag = arg.indexOf(':');
    const QByteArray name = (tag < 0 ? arg : arg.left(tag)) + '(';
    const QMetaObject* meta = test.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodSignature().startsWith(name))
            return true;
    return false;
}

// Runs every class; test functions named on the command line go to the
// classes that have them, and a class with none of them is skipped.
inline int runAll(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    static const QByteArrayList kOptionsWithValue = {
        "-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay", "-repeat", "-platform"};
    int failures = 0;
    for (const Factory& make : registry()) {
        const std::unique_ptr<QObject> test = make();
        std::vector<char*> args{argv[0]};
        bool named = false, kept = false;
        for (int i = 1; i < argc; ++i) {
            const QByteArray arg(argv[i]);
            if (arg.startsWith('-')) {
                args.push_back(argv[i]);
                if (kOptionsWithValue.contains(arg) && i + 1 < argc)
                    args.push_back(argv[++i]);
                continue;
            }
            named = true;
            if (hasFunction(*test, arg)) {
                kept = true;
                args.push_back(argv[i]);
            }
        }
        if (named && !kept)
            continue;
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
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
