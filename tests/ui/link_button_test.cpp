// LinkButton: a click hands the address on only when it is an http or https address; a link
// without one takes no input.
#include "engine/ui/link_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/button_test_support.h"

namespace {

std::vector<std::string> g_opened;

bool RecordOpen(const std::string& url) {
  g_opened.push_back(url);
  return true;
}

class LinkButtonTest : public ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    g_opened.clear();
    LinkButton::SetUrlOpener(RecordOpen);
  }
  void TearDown() override { LinkButton::SetUrlOpener(nullptr); }

  LinkButton* AddLink(const char* url) {
    auto* link = new LinkButton(350, url);
    Place(link, 10, 10, 100, 40);
    return link;
  }
};

TEST_F(LinkButtonTest, ClickOpensAnHttpOrHttpsAddress) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://partner.example.com/games?from=lindmere", true},
      {"HTTP://partner.example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"partner.example.com", false},
      {"https://example.com/$(reboot)", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    g_opened.clear();
    LinkButton* link = AddLink(c.url);
    EXPECT_EQ(link->GetId(), 350);
    EXPECT_EQ(link->GetStateCount(), 1);
    // An address that will not be opened makes the link inactive: no hand, no click.
    EXPECT_EQ(link->IsActive(), c.opened) << (c.url ? c.url : "null");
    Click(50, 30);
    EXPECT_EQ(g_opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{})
        << (c.url ? c.url : "null");
    EXPECT_EQ(link->IsHovered(), c.opened);
    link->SetVisible(false);
    MoveTo(500, 500);
  }
  // The click opens the address instead of sending a command.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(LinkButtonTest, OpensOnlyOnReleaseOverTheLink) {
  AddLink("https://partner.example.com/");
  MoveTo(50, 30);
  Press(50, 30);
  EXPECT_TRUE(g_opened.empty());
  MoveTo(300, 300);
  Release(300, 300);
  EXPECT_TRUE(g_opened.empty());
}

}  // namespace
