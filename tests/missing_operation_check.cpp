// Linked into every test that boots the game. A misspelt operation name given to invoke()
// only logs "has no operation" and the game goes on without it, so no test would notice:
// here each test fails on such a line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"

namespace {

class MissingOperationCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        log_ = std::make_unique<eng::LogCapture>();
    }
    // Ahead of the result printer, so the test is reported as failed.
    void OnTestEnd(const testing::TestInfo&) override {
        if (!log_) return;
        for (const std::string& line : log_->lines())
            if (line.find("has no operation") != std::string::npos)
                ADD_FAILURE() << "the game invoked an operation that does not exist: " << line;
        log_.reset();
    }

    std::unique_ptr<eng::LogCapture> log_;
};

// Appended before InitGoogleTest adds the default printer, which thus comes after it.
const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new MissingOperationCheck);
    return true;
}();

}  // namespace
