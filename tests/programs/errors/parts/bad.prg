* the next line fails
DSGE X
* never read
