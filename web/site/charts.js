// The whole-battle view's two charts, drawn as plain SVG: no charting library to download.
const svgNamespace = 'http://www.w3.org/2000/svg';
const width = 600;
const height = 220;
const margin = { left: 46, right: 10, top: 10, bottom: 30 };
const plotWidth = width - margin.left - margin.right;
const plotHeight = height - margin.top - margin.bottom;

function element(name, attributes = {}, text) {
  const node = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

function percent(value, digits = 0) {
  return `${(100 * value).toFixed(digits)} %`;
}

// The frame of a chart: the axes and the value axis' marks at 0, half and the top.
function frame(top) {
  const svg = element('svg', { viewBox: `0 0 ${width} ${height}`, 'aria-hidden': 'true' });
  for (const fraction of [0, 0.5, 1]) {
    const y = margin.top + plotHeight * (1 - fraction);
    svg.append(element('line', { class: 'axis', x1: margin.left, x2: width - margin.right, y1: y, y2: y }));
    svg.append(element('text', { x: margin.left - 6, y: y + 4, 'text-anchor': 'end' },
      percent(top * fraction, top < 0.1 ? 1 : 0)));
  }
  return svg;
}

// Groups bars into at most `most` bars of neighbouring ends, so that a long battle stays legible.
function grouped(bars, most) {
  if (bars.length <= most) return bars;
  const size = Math.ceil(bars.length / most);
  const groups = [];
  for (let start = 0; start < bars.length; start += size) {
    const part = bars.slice(start, start + size);
    const first = part[0].label;
    const last = part[part.length - 1].label;
    groups.push({
      label: part.length === 1 ? first : `${first}–${last}`,
      value: part.reduce((sum, bar) => sum + bar.value, 0),
      side: part[0].side,
    });
  }
  return groups;
}

/// Draws bars ({label, value, side: "attacker" | "defender"}) into `figure`, leaving out the
/// ends too rare to see (below a thousandth of the tallest) at both edges.
export function drawBars(figure, allBars, legend) {
  const tallest = Math.max(...allBars.map((bar) => bar.value), 0);
  let first = allBars.findIndex((bar) => bar.value >= tallest / 1000);
  let last = allBars.length - 1;
  while (last > first && allBars[last].value < tallest / 1000) --last;
  if (first < 0) first = 0;
  const bars = grouped(allBars.slice(first, last + 1), 60);
  const top = Math.max(...bars.map((bar) => bar.value), 1e-9);
  const svg = frame(top);
  const step = plotWidth / bars.length;
  bars.forEach((bar, i) => {
    const barHeight = (plotHeight * bar.value) / top;
    const rect = element('rect', {
      class: bar.side,
      x: margin.left + i * step + step * 0.1,
      y: margin.top + plotHeight - barHeight,
      width: step * 0.8,
      height: barHeight,
    });
    rect.append(element('title', {}, `${bar.label}: ${percent(bar.value, 2)}`));
    svg.append(rect);
  });
  const labelEvery = Math.ceil(bars.length / 12);
  bars.forEach((bar, i) => {
    if (i % labelEvery !== 0 && i !== bars.length - 1) return;
    svg.append(element('text', { x: margin.left + (i + 0.5) * step, y: height - 12, 'text-anchor': 'middle' }, bar.label));
  });
  const caption = document.createElement('figcaption');
  caption.className = 'legend';
  for (const [side, text] of legend) {
    const item = document.createElement('span');
    item.innerHTML = `<span class="swatch ${side}"></span>`;
    item.append(text);
    caption.append(item);
  }
  figure.replaceChildren(svg, caption);
}

/// Draws the chance of conquest for every army (chances[a], a = 0..) with the chosen army marked.
export function drawCurve(figure, chances, chosen) {
  const svg = frame(1);
  const largest = chances.length - 1;
  const x = (a) => margin.left + (plotWidth * (a - 1)) / Math.max(1, largest - 1);
  const y = (p) => margin.top + plotHeight * (1 - p);
  const every = Math.max(1, Math.floor(largest / 600));
  const points = [];
  for (let a = 1; a <= largest; a += every) points.push(`${x(a).toFixed(1)},${y(chances[a]).toFixed(1)}`);
  points.push(`${x(largest).toFixed(1)},${y(chances[largest]).toFixed(1)}`);
  svg.append(element('polyline', { class: 'curve', points: points.join(' ') }));
  if (chosen >= 1 && chosen <= largest) {
    svg.append(element('line', { class: 'marker', x1: x(chosen), x2: x(chosen), y1: margin.top, y2: margin.top + plotHeight }));
  }
  for (const a of [1, Math.round((1 + largest) / 2), largest]) {
    svg.append(element('text', { x: x(a), y: height - 12, 'text-anchor': 'middle' }, String(a)));
  }
  const caption = document.createElement('figcaption');
  caption.className = 'legend';
  caption.textContent = `Attacking troops from 1 to ${largest}; the dashed line marks ${chosen}.`;
  figure.replaceChildren(svg, caption);
}
