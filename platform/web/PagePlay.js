// How the page launches the game as a player has it (linked into pomelo.js): at once, as its
// query gives this build nothing. PageHooks.js is the same for the build with the query's hooks.

mergeInto(LibraryManager.library, {
  $PomeloLaunch__deps: ['$PomeloPage'],
  $PomeloLaunch: {
    start: function() {
      _pomelo_launch();
      PomeloPage.launched();
    }
  }
});
