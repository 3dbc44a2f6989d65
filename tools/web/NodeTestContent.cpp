// Under node the running program is node itself, so the game cannot find its content beside it as it
// does on the desktop (or in the page, where it is at /content): every suite of the browser build is
// told where the source tree's content is before its first test.
#include "platform/content/ContentLocator.h"

#include <gtest/gtest.h>

namespace {
class NodeTestContent : public ::testing::Environment {
  public:
    void SetUp() override { ContentLocator::Use(KERF_CONTENT_DIR); }
};

const ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new NodeTestContent);
} // namespace
