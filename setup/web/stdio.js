// The calculator's standard streams in the web page: an emcc --js-library
// that replaces the two WASI calls the C library's stdio makes.
//
// fd_write hands every byte written to standard output or standard error to
// Module.calcwrite(fd, bytes) at once, so a prompt without a line end shows
// before the program waits. fd_read asks Module.calcread(done) for the next
// typed line and sleeps through Asyncify until done(bytes) is called;
// done(null) is the end of input, a read of 0 bytes. A line longer than the
// reader's buffer is kept and given out by the next reads. Standard input
// is the only stream the calculator reads.

mergeInto(LibraryManager.library, {
  $calcpending: null,

  fd_write: function (fd, iov, iovcnt, pnum) {
    var num = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov >> 2) + 2 * i];
      var len = HEAPU32[(iov >> 2) + 2 * i + 1];
      if (len)
        Module['calcwrite'](fd, HEAPU8.slice(ptr, ptr + len));
      num += len;
    }
    HEAPU32[pnum >> 2] = num;
    return 0;
  },

  fd_read__deps: ['$calcpending'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    // Copies as much of calcpending as fits into the buffers; returns 0.
    function give() {
      var num = 0;
      for (var i = 0; i < iovcnt && calcpending && num < calcpending.length; i++) {
        var ptr = HEAPU32[(iov >> 2) + 2 * i];
        var len = HEAPU32[(iov >> 2) + 2 * i + 1];
        var part = calcpending.subarray(num, num + len);
        HEAPU8.set(part, ptr);
        num += part.length;
      }
      calcpending = calcpending && num < calcpending.length ? calcpending.subarray(num) : null;
      HEAPU32[pnum >> 2] = num;
      return 0;
    }
    if (fd !== 0)
      return {{{ cDefine('EBADF') }}};
    if (calcpending)
      return give();
    return Asyncify.handleSleep(function (wakeUp) {
      Module['calcread'](function (bytes) {
        calcpending = bytes && bytes.length ? bytes : null;
        wakeUp(give());
      });
    });
  },
});
