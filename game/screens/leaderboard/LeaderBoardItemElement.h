#pragma once
// Views::LeaderBoardItemElement: one row of the league board's generated board (an opponent or the
// player), with its position, name, points and up or down arrow. The board fills it; the row has
// no behaviour of its own.

#include <memory>

#include "game/foundation/LeagueData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Models {

// What the board reads and writes of a generated row.
class LeaderBoardItemModel {
 public:
  virtual ~LeaderBoardItemModel() = default;
  virtual int LeaderBoardPosId() const = 0;
  virtual void SetLeaderBoardPosId(int position) = 0;
  virtual engine::ui::Text* Name() const = 0;
  virtual void SetName(engine::ui::Text* text) = 0;
  virtual engine::ui::Text* XpPoint() const = 0;
  virtual void SetXpPoint(engine::ui::Text* text) = 0;
  virtual engine::ui::Text* LeaderBoardOrder() const = 0;
  virtual engine::ui::Image* XpUpIndicator() const = 0;
  virtual engine::ui::Image* XpDownIndicator() const = 0;
};

}  // namespace Models

namespace Views {

class LeaderBoardItemElement : public engine::Component, public Models::LeaderBoardItemModel {
 public:
  static void DeclareFields(engine::FieldList<LeaderBoardItemElement>& fields) {
    fields.Add("leaderBoardPosId", &LeaderBoardItemElement::leaderBoardPosId)
        .Add("name", &LeaderBoardItemElement::name)
        .Add("leaderBoardOrder", &LeaderBoardItemElement::leaderBoardOrder)
        .Add("xpPoint", &LeaderBoardItemElement::xpPoint)
        .Add("xpUpIndicator", &LeaderBoardItemElement::xpUpIndicator)
        .Add("xpDownIndicator", &LeaderBoardItemElement::xpDownIndicator);
  }

  int LeaderBoardPosId() const override { return leaderBoardPosId; }
  void SetLeaderBoardPosId(int position) override { leaderBoardPosId = position; }
  engine::ui::Text* Name() const override { return name.get(); }
  void SetName(engine::ui::Text* text) override { name = text; }
  engine::ui::Text* XpPoint() const override { return xpPoint.get(); }
  void SetXpPoint(engine::ui::Text* text) override { xpPoint = text; }
  engine::ui::Text* LeaderBoardOrder() const override { return leaderBoardOrder.get(); }
  engine::ui::Image* XpUpIndicator() const override { return xpUpIndicator.get(); }
  engine::ui::Image* XpDownIndicator() const override { return xpDownIndicator.get(); }

  int leaderBoardPosId = 0;  // 1 = top
  engine::Ref<engine::ui::Text> name;
  engine::Ref<engine::ui::Text> leaderBoardOrder;
  engine::Ref<engine::ui::Text> xpPoint;
  engine::Ref<engine::ui::Image> xpUpIndicator;
  engine::Ref<engine::ui::Image> xpDownIndicator;
  std::shared_ptr<Models::LeagueItem> leagueItem;
};

}  // namespace Views
