// Downloads made on the page: the browser saves what the page made, under a name.
/// Lets the browser save `blob` as `fileName`.
export function saveFile(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
