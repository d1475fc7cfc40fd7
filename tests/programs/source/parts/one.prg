* one, sourcing its neighbour
SOURCE(ECHO) two.prg
* back in one
