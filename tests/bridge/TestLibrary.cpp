// The game library as the bridge tests load it: the whole bridge (every native callback) and the
// engine pieces it uses, in one shared library that the host loads with System.load.
