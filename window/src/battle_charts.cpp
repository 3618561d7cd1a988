#include "battle_charts.h"

#include "quarn/window_language.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

// Beyond this many bars the axis labels only every few of them, so that labels never overlap.
constexpr int mostAxisLabels = 7;

const QColor defenderColour(192, 57, 43);
const QColor attackerColour(46, 111, 183);
const QColor markedColour(243, 156, 18);

QChart* emptyChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    // The axes write their numbers as the language in use does ("12,5 %" in German), without
    // group separators, as before.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    return chart;
}

QValueAxis* chanceAxis(const QString& title, const ChanceAxis& figures) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0.0, figures.top);
    axis->setTickCount(static_cast<int>(std::lround(figures.top / figures.step)) + 1);
    // Localised labels put the number in place of "%.1f" and keep the rest as it is written, so
    // the per cent sign is a plain "%" here.
    axis->setLabelFormat(QStringLiteral("%.%1f %").arg(figures.decimals));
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

void OutcomeChartView::showChart(const OutcomeChart& figures, std::optional<std::size_t> marked) {
    QChart* chart = emptyChart(tr("How the battle ends"));
    // Sets stacked, each bar holding one of them, so that each side has its colour.
    const bool isChain = figures.isChain;
    auto* holds =
        barSet(isChain ? tr("Defender holds") : tr("Defender holds (D left)"), defenderColour);
    auto* conquers = barSet(isChain ? tr("Attacker takes all") : tr("Attacker conquers (A left)"),
                            attackerColour);
    auto* mark = barSet(tr("Your battle"), markedColour);
    QList<qreal> holdValues;
    QList<qreal> conquerValues;
    QList<qreal> markValues;
    QStringList labels;
    for (std::size_t index = 0; index < figures.bars.size(); ++index) {
        const OutcomeBar& bar = figures.bars[index];
        const double percent = 100.0 * bar.chance;
        const bool isMarked = marked == index;
        const bool holding = bar.side == OutcomeSide::DefenderHolds;
        holdValues << (holding && !isMarked ? percent : 0.0);
        conquerValues << (!holding && !isMarked ? percent : 0.0);
        markValues << (isMarked ? percent : 0.0);
        labels << readerMessage(bar.axisLabelMessage);
    }
    holds->append(holdValues);
    conquers->append(conquerValues);
    mark->append(markValues);
    auto* series = new QStackedBarSeries;
    series->setBarWidth(figures.bars.size() > 60 ? 1.0 : 0.8);
    series->append(holds);
    series->append(conquers);
    if (marked) {
        series->append(mark);
    } else {
        delete mark;
    }
    chart->addSeries(series);

    QCategoryAxis* xAxis = barAxis(readerMessage(figures.axisTitleMessage), labels);
    QValueAxis* yAxis = chanceAxis(tr("Chance"), figures.chanceAxis);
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

void ConquestChartView::showCurve(const ConquestCurve& figures, int chosen, double chosenChance) {
    QChart* chart = emptyChart(tr("Chance of conquest by attacking troops"));
    auto* curve = new QLineSeries;
    curve->setName(tr("Chance of conquest"));
    curve->setPen(QPen(attackerColour, 2.0));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(figures.attackers.size()));
    for (std::size_t index = 0; index < figures.attackers.size(); ++index) {
        points.append(QPointF(figures.attackers[index], 100.0 * figures.chances[index]));
    }
    curve->replace(points);
    chart->addSeries(curve);

    auto* mark = new QScatterSeries;
    mark->setName(tr("Your attack"));
    mark->setColor(defenderColour);
    mark->setBorderColor(defenderColour);
    mark->setMarkerSize(9.0);
    if (chosen >= 1 && chosen <= figures.lastAttackers) {
        mark->append(chosen, 100.0 * chosenChance);
    }
    chart->addSeries(mark);

    auto* xAxis = new QValueAxis;
    xAxis->setTitleText(tr("Attacking troops"));
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
    xAxis->setRange(1.0, figures.lastAttackers);
    xAxis->applyNiceNumbers();
    QValueAxis* yAxis = chanceAxis(tr("Chance of conquest"), ChanceAxis{100.0, 20.0, 0});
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
