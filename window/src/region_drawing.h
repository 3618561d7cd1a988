#pragma once

// The drawings of the Plan view: the region with the best plan's attacks, and the chance of
// taking exactly k territories as small bars. Both draw what the planner's libraries give
// (layoutRegion, the answer's figures) and nothing of their own.

#include <quarn/plan_solver.h>

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace quarn {

class RegionDrawing : public QWidget {
    Q_OBJECT

  public:
    explicit RegionDrawing(QWidget* parent = nullptr);

    /// The region to draw, with the plan's answer when there is one (its attacks as arrows, each
    /// territory of theirs shaded by its chance of being taken, the reinforcements as "+N").
    void show(const Region& region, const PlanAnswer* answer);
    void clear();

    /// Marks the attack of `from` on `attack` (indices; the roll about to be made in a turn being
    /// played) with an arrow of its own, bolder than the plan's; none when std::nullopt. Showing
    /// another region takes the mark away.
    void setHighlight(std::optional<std::pair<int, int>> attack);

    /// Troops placed on each territory (by index), drawn as "+N" where no plan's answer is on
    /// show (the hold question's placements of both sides); none when empty. Showing another
    /// region takes them away.
    void setPlacement(std::vector<int> placement);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Region region_;
    std::optional<PlanAnswer> answer_;
    std::optional<std::pair<int, int>> highlight_;
    std::vector<int> placement_;
};

class ConqueredBars : public QWidget {
    Q_OBJECT

  public:
    explicit ConqueredBars(QWidget* parent = nullptr);

    /// Element k: the chance of taking exactly k territories.
    void show(std::vector<double> chances);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<double> chances_;
};

} // namespace quarn
