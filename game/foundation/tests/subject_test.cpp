/*
 * Tests Subject, a stored value that calls its subscribers when a write changes it. Subscribing
 * calls the callback at once with init true and the current value; a later write compares, stores,
 * and then calls the subscribers in order with init false. The tests tell the two kinds of call
 * apart by that flag, often by counting those with init false. They also fix the rules for changes
 * to the list while it is being notified, and for leaving it through Unsubscribe, Disconnect or
 * the end of a scoped connection.
 */
#include "game/foundation/Subject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Utilities::Subject;

// Records (name, init, value) of every call it hears.
template <class T>
struct Listener {
  std::string name;
  // Shared by the listeners of a test, so one vector shows the order across them. It must outlive
  // them.
  std::vector<std::tuple<std::string, bool, T>>* calls;
  void OnValue(bool init, const T& value) { calls->emplace_back(name, init, value); }
};

TEST(SubjectTest, WriteStoresAndNotifiesOnlyOnChange) {
  struct Case {
    const char* label;
    double initial;
    double written;
    bool notified;
  };
  // NaN differs from itself under ==, so a plain comparison would report a change when NaN is
  // written over NaN. The table expects that write to count as no change.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"same number", 2.5, 2.5, false},
      {"different number", 2.5, 3.0, true},
      {"NaN over NaN", nan, nan, false},
      {"number over NaN", nan, 1.0, true},
      {"NaN over number", 1.0, nan, true},
      {"-0.0 over 0.0", 0.0, -0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Subject<double> subject(c.initial);
    int changes = 0;
    // The call made on subscribing has init true and adds 0, so the counter holds just the writes
    // that notified.
    subject.Subscribe([&](bool init, const double&) { changes += init ? 0 : 1; });
    subject.Value(c.written);
    EXPECT_EQ(changes, c.notified ? 1 : 0);
    if (c.notified) {
      // A stored NaN fails the == test even when the write worked, so it is checked with isnan.
      EXPECT_TRUE(subject.Value() == c.written || (std::isnan(subject.Value()) && std::isnan(c.written)));
    }
  }
}

TEST(SubjectTest, StringsCompareByContentAndSharedObjectsByTheirEquality) {
  Subject<std::string> text(std::string("gold"));
  int changes = 0;
  text.Subscribe([&](bool init, const std::string&) { changes += init ? 0 : 1; });
  text.Value(std::string("go") + "ld");
  EXPECT_EQ(changes, 0);
  text.Value("silver");
  EXPECT_EQ(changes, 1);

  struct Model {
    int id;
    bool operator==(const Model&) const = default;
  };
  auto first = std::make_shared<Model>(Model{1});
  Subject<std::shared_ptr<Model>> model(first);
  int modelChanges = 0;
  model.Subscribe([&](bool init, const std::shared_ptr<Model>&) { modelChanges += init ? 0 : 1; });
  model.Value(first);
  model.Value(std::make_shared<Model>(Model{1}));  // another object its own equality accepts
  EXPECT_EQ(modelChanges, 0);
  model.Value(nullptr);
  model.Value(nullptr);
  EXPECT_EQ(modelChanges, 1);
  model.Value(std::make_shared<Model>(Model{2}));
  EXPECT_EQ(modelChanges, 2);
}

// A page state as the shop keeps it: the same list object and an equal selected id is no change.
struct PageState {
  std::shared_ptr<const std::vector<int>> items;
  std::optional<std::string> selectedItemId;
  // Comparing items compares the pointers, not the vectors. This is unlike
  // Subject<std::shared_ptr<Model>> above, where an equal but separate object is no change.
  friend bool operator==(const PageState& a, const PageState& b) {
    return a.items == b.items && a.selectedItemId == b.selectedItemId;
  }
};

TEST(SubjectTest, PageStateIsAChangeOnlyForAnotherListOrId) {
  auto items = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2});
  Subject<PageState> page(PageState{items, "rifle"});
  int changes = 0;
  page.Subscribe([&](bool init, const PageState&) { changes += init ? 0 : 1; });

  page.Value(PageState{items, std::string("rif") + "le"});
  EXPECT_EQ(changes, 0);
  page.Value(PageState{std::make_shared<const std::vector<int>>(*items), "rifle"});  // equal content, new list
  EXPECT_EQ(changes, 1);
  // Holds the stored list itself, so in the next write the id alone differs: "rifle" becomes none.
  // The second write is equal to it and is not counted.
  auto list = page.Value().items;
  page.Value(PageState{list, std::nullopt});
  page.Value(PageState{list, std::nullopt});
  EXPECT_EQ(changes, 2);
}

TEST(SubjectTest, SubscribeCallsWithInitFirstAndWritesNotifyInSubscriptionOrder) {
  std::vector<std::tuple<std::string, bool, int>> calls;
  Listener<int> a{"a", &calls}, b{"b", &calls};
  Subject<int> subject(1);
  subject.Subscribe(&a, &Listener<int>::OnValue);
  subject.Subscribe(&b, &Listener<int>::OnValue);
  subject.Value(2);
  // Each Subscribe makes its init call with 1 before the next line runs, then the single write of
  // 2 goes to a before b.
  const std::vector<std::tuple<std::string, bool, int>> expected = {
      {"a", true, 1}, {"b", true, 1}, {"a", false, 2}, {"b", false, 2}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(static_cast<int>(subject), 2);
}

TEST(SubjectTest, ValueIsStoredBeforeSubscribersAreCalled) {
  Subject<int> subject(0);
  int seen = -1;
  subject.Subscribe([&](bool init, const int&) {
    if (!init) seen = subject.Value();
  });
  subject.Value(7);
  EXPECT_EQ(seen, 7);
}

TEST(SubjectTest, EmptyCallbackIsNeitherCalledNorAdded) {
  Subject<int> subject(0);
  engine::Connection connection = subject.Subscribe(Subject<int>::SubscriptionCallback{});
  EXPECT_EQ(subject.subscriberCount(), 0u);
  EXPECT_FALSE(connection.connected());
}

TEST(SubjectTest, SubscriberWritingDuringItsInitNotifiesOnlyEarlierSubscribers) {
  std::vector<std::tuple<std::string, bool, int>> calls;
  Listener<int> first{"first", &calls};
  Subject<int> subject(0);
  subject.Subscribe(&first, &Listener<int>::OnValue);
  subject.Subscribe([&](bool init, const int& value) {
    calls.emplace_back("writer", init, value);
    // At this point the writer is not in the list yet, so 5 reaches only first. It is added
    // afterwards and hears 6.
    if (init) subject.Value(5);
  });
  subject.Value(6);
  const std::vector<std::tuple<std::string, bool, int>> expected = {
      {"first", true, 0}, {"writer", true, 0}, {"first", false, 5}, {"first", false, 6}, {"writer", false, 6}};
  EXPECT_EQ(calls, expected);
}

TEST(SubjectTest, ChangesDuringANotificationDoNotAlterItsSnapshot) {
  Subject<int> subject(0);
  std::vector<std::string> calls;
  // Declared ahead of the first subscriber, which captures it by reference, and filled in before
  // the write that uses it.
  engine::Connection second;
  bool changed = false;
  subject.Subscribe([&](bool init, const int&) {
    // The changed flag limits the rearranging to one notification; without it the write of 2 would
    // add another subscriber.
    if (init || changed) return;
    changed = true;
    calls.push_back("first");
    second.Disconnect();  // removed now, still called by this notification
    subject.Subscribe([&](bool isInit, const int&) { calls.push_back(isInit ? "late init" : "late"); });
  });
  second = subject.Subscribe([&](bool init, const int&) {
    if (!init) calls.push_back("second");
  });
  subject.Value(1);
  // The late subscriber gets its init call inside first's callback, ahead of second, but no call
  // for the write of 1.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late init", "second"}));
  calls.clear();
  subject.Value(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(SubjectTest, NamedSubscriberAddedTwiceNeedsTwoUnsubscribes) {
  std::vector<std::tuple<std::string, bool, int>> calls;
  Listener<int> listener{"l", &calls};
  Listener<int> other{"o", &calls};
  Subject<int> subject(0);
  subject.Subscribe(&listener, &Listener<int>::OnValue);
  subject.Subscribe(&other, &Listener<int>::OnValue);
  subject.Subscribe(&listener, &Listener<int>::OnValue);

  calls.clear();
  subject.Value(1);
  EXPECT_EQ(calls.size(), 3u);

  // Removes the most recent addition: "l" stays first in line.
  subject.Unsubscribe(&listener, &Listener<int>::OnValue);
  calls.clear();
  subject.Value(2);
  EXPECT_EQ(calls, (std::vector<std::tuple<std::string, bool, int>>{{"l", false, 2}, {"o", false, 2}}));

  subject.Unsubscribe(&listener, &Listener<int>::OnValue);
  subject.Unsubscribe(&listener, &Listener<int>::OnValue);  // not in the list any more: no effect
  calls.clear();
  subject.Value(3);
  EXPECT_EQ(calls, (std::vector<std::tuple<std::string, bool, int>>{{"o", false, 3}}));
}

void CountChange(bool init, const int&);
// A plain function cannot capture a counter, so this one lives outside the test, which resets it
// before use.
int freeFunctionChanges = 0;
void CountChange(bool init, const int&) { freeFunctionChanges += init ? 0 : 1; }

TEST(SubjectTest, FreeFunctionAndScopedConnectionUnsubscribe) {
  freeFunctionChanges = 0;
  Subject<int> subject(0);
  subject.Subscribe(&CountChange);
  int lambdaChanges = 0;
  {
    engine::ScopedConnection scoped = subject.Subscribe([&](bool init, const int&) { lambdaChanges += init ? 0 : 1; });
    subject.Value(1);
  }
  subject.Unsubscribe(&CountChange);
  subject.Value(2);
  EXPECT_EQ(freeFunctionChanges, 1);
  EXPECT_EQ(lambdaChanges, 1);
  EXPECT_EQ(subject.subscriberCount(), 0u);
}

}  // namespace
