// Linked after the core's glue (--post-js), in its scope. The glue grows a
// file in memory past 1 MiB by an eighth at a time, into new zeroed storage
// each time, so that a large picture's temporary files cost seconds. Here a
// file grows in place where the browser has resizable buffers (room is
// reserved, not taken, up to the largest picture file the core reads, as
// the core says), and
// by doubling elsewhere, as a vector does.
MEMFS.expandFileStorage = function (node, newCapacity) {
  var oldContents = node.contents;
  var prevCapacity = oldContents ? oldContents.length : 0;
  if (prevCapacity >= newCapacity) return;
  var wanted = Math.max(newCapacity, prevCapacity * 2, 256);
  var buffer = oldContents && oldContents.buffer;
  if (buffer && buffer.resizable && oldContents.byteOffset === 0 && newCapacity <= buffer.maxByteLength) {
    buffer.resize(Math.min(wanted, buffer.maxByteLength));  // the view follows its buffer's length
    return;
  }
  var room = Math.max(wanted, Module['fileRoom']());
  try {
    node.contents = new Uint8Array(new ArrayBuffer(wanted, { maxByteLength: room }));
  } catch (e) {
    node.contents = new Uint8Array(wanted);
  }
  if (node.usedBytes > 0) node.contents.set(oldContents.subarray(0, node.usedBytes), 0);
};
