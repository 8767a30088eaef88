#include <QCoreApplication>

int runSettingsFieldsTests(int argc, char** argv);
int runNumberReadingTests(int argc, char** argv);
int runSettingsLocationTests(int argc, char** argv);

// The settings tests share one executable; each class runs in turn.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runSettingsFieldsTests(argc, argv);
    failed += runNumberReadingTests(argc, argv);
    failed += runSettingsLocationTests(argc, argv);
    return failed;
}
