// Runs the window's tests inside a QApplication. It is made when the tests start,
// not when CTest only lists them (which it does without any display settings).
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>

namespace {
class TApplicationEnvironment : public testing::Environment {
public:
    TApplicationEnvironment(int& argc, char** argv) : Argc(argc), Argv(argv) {}

    void SetUp() override {
        Application = std::make_unique<QApplication>(Argc, Argv);
        QApplication::setApplicationName(QStringLiteral("Parsetta"));
    }
    void TearDown() override { Application.reset(); }

private:
    int& Argc;
    char** Argv;
    std::unique_ptr<QApplication> Application;
};
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
