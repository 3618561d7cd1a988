#include "battle_charts.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace quarn {
namespace {

// Beyond this many bars the axis labels only every few of them, so that labels never overlap.
constexpr int mostAxisLabels = 10;

const QColor defenderColour(192, 57, 43);
const QColor attackerColour(46, 111, 183);

QChart* emptyChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    return chart;
}

// An axis of chances in percent from 0 to a little above the highest bar, or to 100.
QValueAxis* percentAxis(const QString& title, double highest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f %%"));
    const double top = 1.1 * highest;
    if (top < 80.0) {
        axis->setRange(0.0, std::max(top, 1.0));
        axis->applyNiceNumbers();
    } else {
        axis->setRange(0.0, 100.0);
        axis->setTickCount(6);
    }
    return axis;
}

// A bar axis over positions 0..labels.size() - 1 that names at most mostAxisLabels of them.
QCategoryAxis* barAxis(const QString& title, const QStringList& labels) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setGridLineVisible(false);
    const auto count = static_cast<int>(labels.size());
    axis->setRange(-0.5, count - 0.5);
    const int step = std::max(1, (count + mostAxisLabels - 1) / mostAxisLabels);
    // Each label may be as wide as its category, so the first one starts a whole step early.
    axis->setStartValue(step / 2 - step);
    // The first label half a step in, where it is not cut short at the axis' end.
    for (int index = step / 2; index < count; index += step) {
        axis->append(labels[index], index);
    }
    return axis;
}

void replaceChart(QChartView& view, QChart* chart) {
    QChart* old = view.chart();
    view.setChart(chart);
    delete old;
}

QBarSet* barSet(const QString& name, const QColor& colour) {
    auto* set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour);
    return set;
}

} // namespace

OutcomeChartView::OutcomeChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    clear();
}

void OutcomeChartView::clear() {
    replaceChart(*this, emptyChart(tr("How the battle ends")));
}

void OutcomeChartView::showTerritory(const TerritoryOutcomes& outcomes) {
    QChart* chart = emptyChart(tr("How the battle ends"));
    // Two sets stacked, each bar holding one of them, so that each side has its colour.
    auto* holds = barSet(tr("Defender holds with D left"), defenderColour);
    auto* conquers = barSet(tr("Attacker conquers with A left"), attackerColour);
    QStringList labels;
    double highest = 0.0;
    for (auto j = static_cast<int>(outcomes.defenderHolds.size()); j >= 1; --j) {
        const double percent = 100.0 * outcomes.defenderHolds[static_cast<std::size_t>(j - 1)];
        *holds << percent;
        *conquers << 0.0;
        labels << tr("D%1").arg(j);
        highest = std::max(highest, percent);
    }
    int left = outcomes.firstConquering;
    for (double chance : outcomes.attackerConquers) {
        *holds << 0.0;
        *conquers << 100.0 * chance;
        labels << tr("A%1").arg(left++);
        highest = std::max(highest, 100.0 * chance);
    }
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    series->append(holds);
    series->append(conquers);
    chart->addSeries(series);

    QCategoryAxis* xAxis = barAxis(tr("Troops left at the end"), labels);
    QValueAxis* yAxis = percentAxis(tr("Chance"), highest);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    replaceChart(*this, chart);
}

void OutcomeChartView::showChain(const std::vector<double>& conquered) {
    QChart* chart = emptyChart(tr("Territories conquered"));
    auto* set = barSet(tr("Exactly this many territories conquered"), attackerColour);
    QStringList labels;
    double highest = 0.0;
    for (std::size_t k = 0; k < conquered.size(); ++k) {
        *set << 100.0 * conquered[k];
        labels << QString::number(k);
        highest = std::max(highest, 100.0 * conquered[k]);
    }
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.6);
    series->append(set);
    chart->addSeries(series);

    QCategoryAxis* xAxis = barAxis(tr("Territories conquered"), labels);
    QValueAxis* yAxis = percentAxis(tr("Chance"), highest);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    replaceChart(*this, chart);
}

ConquestChartView::ConquestChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    clear();
}

void ConquestChartView::clear() {
    replaceChart(*this, emptyChart(tr("Chance of conquest by attacking troops")));
}

void ConquestChartView::showCurve(const std::vector<double>& chances, int chosen) {
    QChart* chart = emptyChart(tr("Chance of conquest by attacking troops"));
    auto* curve = new QLineSeries;
    curve->setName(tr("Chance of conquest"));
    curve->setPen(QPen(attackerColour, 2.0));
    for (std::size_t attackers = 1; attackers < chances.size(); ++attackers) {
        curve->append(static_cast<double>(attackers), 100.0 * chances[attackers]);
    }
    chart->addSeries(curve);

    auto* mark = new QScatterSeries;
    mark->setName(tr("Your attack"));
    mark->setColor(defenderColour);
    mark->setBorderColor(defenderColour);
    mark->setMarkerSize(9.0);
    if (chosen >= 1 && static_cast<std::size_t>(chosen) < chances.size()) {
        mark->append(chosen, 100.0 * chances[static_cast<std::size_t>(chosen)]);
    }
    chart->addSeries(mark);

    auto* xAxis = new QValueAxis;
    xAxis->setTitleText(tr("Attacking troops"));
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
    xAxis->setRange(1.0, std::max(2.0, static_cast<double>(chances.size()) - 1.0));
    xAxis->applyNiceNumbers();
    QValueAxis* yAxis = percentAxis(tr("Chance of conquest"), 100.0);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(curve), static_cast<QAbstractSeries*>(mark)}) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    replaceChart(*this, chart);
}

} // namespace quarn
