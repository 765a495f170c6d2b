// Tests of the notification centre: names, senders, removal, and changes during delivery.
#include "platform/notifications.h"

#include <gtest/gtest.h>

#include "platform/dispatch.h"

namespace {

// Two recording listeners are registered with the shared default centre, and the tests check which
// posts reach them. A selector performed on a listener is looked up in kSelectors and ends in
// heard, which stores the notification's name and then runs onHear, so a test can change
// registrations in the middle of a delivery. The centre outlives the fixture, so TearDown takes
// both listeners off it before releasing them.
class Listener : public NSObject {
 public:
  void heard(NSObject* argument) {
    auto* note = dynamic_cast<NSNotification*>(argument);
    names.push_back(note != nullptr ? WQStringToUTF8(note->name()) : "?");
    if (onHear) onHear();
  }
  bool respondsToSelector(std::string_view s) const override {
    return wq::respondsFromTable<Listener>(kSelectors, s);
  }
  bool performSelector(std::string_view s, NSObject* a) override {
    return wq::performFromTable<Listener>(kSelectors, *this, s, a);
  }
  std::vector<std::string> names;
  std::function<void()> onHear;

 private:
  static constexpr wq::SelectorEntry<Listener> kSelectors[] = {{"heard:", &Listener::heard}};
};

class NotificationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    center->removeObserver(a);
    center->removeObserver(b);
    a->release();
    b->release();
    sender->release();
  }
  NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
  Listener* a = new Listener();
  Listener* b = new Listener();
  NSObject* sender = new NSObject();
};

TEST_F(NotificationTest, DeliversByNameAndSender) {
  center->addObserver(a, "heard:", CFSTR("NSPrintInfoDidChange"), nullptr);
  center->addObserver(b, "heard:", CFSTR("NSPrintInfoDidChange"), sender);
  center->postNotificationName(CFSTR("NSPrintInfoDidChange"), nullptr);
  center->postNotificationName(CFSTR("NSPrintInfoDidChange"), sender);
  center->postNotificationName(CFSTR("Other"), sender);
  // a gave no sender and hears both posts of its name; b hears the one that came from sender. The
  // "Other" post matches neither.
  EXPECT_EQ(a->names.size(), 2U);
  EXPECT_EQ(b->names, std::vector<std::string>{"NSPrintInfoDidChange"});

  center->removeObserver(a, CFSTR("Other"), nullptr);  // another name: stays
  EXPECT_EQ(center->observationCount(a), 1U);
  center->removeObserver(a);
  // Sent from sender, so b's filter lets it through: b goes from 1 to 2 while a stays at 2.
  center->postNotificationName(CFSTR("NSPrintInfoDidChange"), sender);
  EXPECT_EQ(a->names.size(), 2U);
  EXPECT_EQ(b->names.size(), 2U);
}

TEST_F(NotificationTest, ObserversRemovedDuringDeliveryAreNotCalled) {
  center->addObserver(a, "heard:", CFSTR("Paper"), nullptr);
  center->addObserver(b, "heard:", CFSTR("Paper"), nullptr);
  a->onHear = [&] {
    center->removeObserver(b);
    center->addObserver(a, "heard:", CFSTR("Paper"), nullptr);  // served from the next post on
  };
  // a registered first, so its hook runs before b's turn and b hears nothing.
  center->postNotificationName(CFSTR("Paper"), nullptr);
  EXPECT_EQ(a->names.size(), 1U);
  EXPECT_TRUE(b->names.empty());
  EXPECT_EQ(center->observationCount(b), 0U);
  // The same observer, name and sender registered twice count as two; they are not merged.
  EXPECT_EQ(center->observationCount(a), 2U);
}

}  // namespace
