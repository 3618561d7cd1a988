// The whole-battle view's two charts, drawn as plain SVG from the figures the battle library
// shapes (no charting library to download). Each is drawn at the size it is shown, so that its
// text keeps its size on a phone, and drawn again when that size changes; an axis leaves out
// the labels that would overlap their neighbours. Their words and figures are in the language
// in use when drawn.
import { figure as figureText, libraryWords, number, tr } from './language.js';

const svgNamespace = 'http://www.w3.org/2000/svg';
const height = 240;
const gap = 6; // pixels between two labels
const fontSize = 12; // pixels, as style.css sets it

function element(name, attributes = {}, text) {
  const node = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

const drawings = new WeakMap();
const resizes = new ResizeObserver((entries) => {
  for (const { target } of entries) {
    const drawing = drawings.get(target);
    if (drawing && target.clientWidth > 0 && target.clientWidth !== drawing.width) drawing.draw();
  }
});

// Draws `figure` with `draw(svg, width)` now, if it is shown, and again whenever its width
// changes; `caption` goes under the drawing.
function show(figure, draw, caption) {
  const drawing = {
    width: 0,
    draw() {
      const width = figure.clientWidth;
      if (width === 0) return; // drawn once shown
      drawing.width = width;
      const svg = element('svg', { width, height, viewBox: `0 0 ${width} ${height}`, 'aria-hidden': 'true' });
      figure.replaceChildren(svg, caption);
      draw(svg, width);
    },
  };
  drawings.set(figure, drawing);
  resizes.observe(figure);
  figure.replaceChildren(caption);
  drawing.draw();
}

/// Empties a chart.
export function clearChart(figure) {
  drawings.delete(figure);
  figure.replaceChildren();
}

// Measures text in the charts' type without laying the page out again.
const measure = document.createElement('canvas').getContext('2d');

// Adds the labels [{at, text}] along the bottom (centred on `at`) or the left edge (ending at
// `right`, centred on `at` upright), leaving out any that would overlap the last one kept or
// reach past `low`..`high`; `always` labels are kept first.
function axisLabels(svg, labels, { bottom, right, low, high }) {
  const kept = [];
  measure.font = `${fontSize}px ${getComputedStyle(svg).fontFamily}`;
  const width = (text) => measure.measureText(text).width;
  const place = (label) => {
    const half = bottom !== undefined ? width(label.text) / 2 : fontSize / 2;
    const [from, to] = [label.at - half, label.at + half];
    if (from < low || to > high || kept.some(([a, b]) => from < b + gap && a < to + gap)) return;
    kept.push([from, to]);
    svg.append(bottom !== undefined
      ? element('text', { x: label.at, y: bottom, 'text-anchor': 'middle' }, label.text)
      : element('text', { x: right, y: label.at + fontSize / 3, 'text-anchor': 'end' }, label.text));
  };
  for (const label of labels.filter((l) => l.always)) place(label);
  for (const label of labels.filter((l) => !l.always)) place(label);
}

// The frame shared by both charts: the chance axis' lines and marks, and the axis titles.
function chanceFrame(svg, width, plot, marks, top, xTitle) {
  const y = (chance) => plot.top + plot.height * (1 - chance / top);
  for (const mark of marks) {
    svg.append(element('line', { class: 'axis', x1: plot.left, x2: plot.left + plot.width, y1: y(mark.chance), y2: y(mark.chance) }));
  }
  axisLabels(svg, marks.map((mark) => ({ at: y(mark.chance), text: figureText(mark.text), always: mark === marks[0] || mark === marks.at(-1) })),
    { right: plot.left - 6, low: 0, high: height });
  svg.append(element('text', { class: 'title', x: plot.left + plot.width / 2, y: height - 4, 'text-anchor': 'middle' }, xTitle));
  return y;
}

function legend(items, note) {
  const caption = document.createElement('figcaption');
  const keys = document.createElement('p');
  keys.className = 'legend';
  for (const [side, text] of items) {
    const item = document.createElement('span');
    const swatch = document.createElement('span');
    swatch.className = `swatch ${side}`;
    item.append(swatch, text);
    keys.append(item);
  }
  caption.append(keys);
  const noteText = note ? libraryWords(note) : '';
  if (noteText) {
    const line = document.createElement('p');
    line.className = 'chart-note';
    line.textContent = noteText;
    caption.append(line);
  }
  return caption;
}

// The room the chance marks take on the left.
function leftMargin(marks) {
  return 14 + 7 * Math.max(...marks.map((mark) => figureText(mark.text).length));
}

/// Draws the chart "How the battle ends" from the library's figures (answerBattle's chart):
/// a bar for each of chart.bars in its side's colour, the bar at `marked` (if any) marked.
export function drawOutcomes(figure, chart, marked = null) {
  const items = chart.isChain
    ? [['defender', tr('The attack stopped short')], ['attacker', tr('All taken')]]
    : [['defender', tr('The defender holds')], ['attacker', tr('The attacker conquers')]];
  if (marked !== null) items.push(['marked', tr('Your battle')]);
  show(figure, (svg, width) => {
    const plot = { left: leftMargin(chart.chanceMarks), top: 10, width: 0, height: height - 10 - 44 };
    plot.width = width - plot.left - 8;
    const y = chanceFrame(svg, width, plot, chart.chanceMarks, chart.top, libraryWords(chart.axisTitle));
    const step = plot.width / chart.bars.length;
    const labels = [];
    chart.bars.forEach((bar, i) => {
      const x = plot.left + i * step;
      const rect = element('rect', {
        class: i === marked ? `${bar.side} marked` : bar.side,
        x: x + (step > 4 ? step * 0.1 : 0),
        y: y(bar.chance),
        width: step > 4 ? step * 0.8 : step,
        height: plot.top + plot.height - y(bar.chance),
      });
      rect.append(element('title', {}, `${libraryWords(bar.label)}: ${figureText(bar.chanceText)}`));
      svg.append(rect);
      labels.push({ at: x + step / 2, text: libraryWords(bar.axisLabel), always: i === marked });
    });
    axisLabels(svg, labels, { bottom: plot.top + plot.height + 16, low: plot.left - 4, high: width });
  }, legend(items, chart.note));
}

// Round steps for an axis of whole numbers from `low` to `high`, about `count` of them.
function wholeMarks(low, high, count) {
  const rough = Math.max(1, (high - low) / Math.max(1, count));
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((n) => n * power).find((n) => n >= rough);
  const marks = [];
  for (let at = Math.ceil(low / step) * step; at <= high; at += step) marks.push(at);
  return marks;
}

/// Draws the curve "Chance of conquest by attacking troops" from the library's figures
/// (answerBattle's curve), the chosen army marked by a dot on the curve; `chosenText` says what
/// the dot marks.
export function drawCurve(figure, curve, chosenText) {
  const marks = [0, 20, 40, 60, 80, 100].map((percent) => ({ chance: percent / 100, text: `${percent} %` }));
  const caption = legend([['curve', tr('Chance of conquest')], ['chosen', chosenText]]);
  show(figure, (svg, width) => {
    const plot = { left: leftMargin(marks), top: 10, width: 0, height: height - 10 - 44 };
    plot.width = width - plot.left - 14;
    const y = chanceFrame(svg, width, plot, marks, 1, tr('Attacking troops'));
    const first = 1;
    const last = curve.lastAttackers;
    const x = (a) => plot.left + (plot.width * (a - first)) / Math.max(1, last - first);
    const point = (a, chance) => `${x(a).toFixed(1)},${y(chance).toFixed(1)}`;
    svg.append(element('polyline', {
      class: 'curve', points: curve.attackers.map((a, i) => point(a, curve.chances[i])).join(' '),
    }));
    if (curve.chosenChance !== null) {
      const [cx, cy] = point(curve.chosen, curve.chosenChance).split(',');
      const dot = element('circle', { class: 'chosen', cx, cy, r: 5 });
      dot.append(element('title', {}, chosenText));
      svg.append(dot);
    }
    const ticks = wholeMarks(first, last, plot.width / 70);
    axisLabels(svg, [first, ...ticks.filter((a) => a > first), last].map((a) => ({
      at: x(a), text: number(a), always: a === first || a === last,
    })), { bottom: plot.top + plot.height + 16, low: plot.left - 4, high: width });
  }, caption);
}

// The properties that give a chart its look, written into an exported copy, whose file has no
// style sheet.
const drawnStyle = ['fill', 'stroke', 'stroke-width', 'stroke-dasharray', 'font-family', 'font-size'];

/// The chart drawn in `figure` as a file: an SVG document, or a PNG at twice its size; its
/// background the page's.
export async function chartFile(figure, kind) {
  const drawn = figure.querySelector('svg');
  if (!drawn) return null;
  const copy = drawn.cloneNode(true);
  const originals = [drawn, ...drawn.querySelectorAll('*')];
  [copy, ...copy.querySelectorAll('*')].forEach((node, i) => {
    const style = getComputedStyle(originals[i]);
    node.setAttribute('style', drawnStyle.map((name) => `${name}:${style.getPropertyValue(name)}`).join(';'));
  });
  copy.setAttribute('xmlns', svgNamespace);
  copy.removeAttribute('aria-hidden');
  const width = Number(drawn.getAttribute('width'));
  const background = element('rect', { width, height, fill: getComputedStyle(document.body).backgroundColor });
  copy.prepend(background);
  const text = new XMLSerializer().serializeToString(copy);
  if (kind === 'svg') return new Blob([text], { type: 'image/svg+xml' });
  const image = new Image();
  image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = 2 * width;
  canvas.height = 2 * height;
  const context = canvas.getContext('2d');
  context.scale(2, 2);
  context.drawImage(image, 0, 0, width, height);
  URL.revokeObjectURL(image.src);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}
