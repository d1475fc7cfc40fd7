* the next line fails
NONLIN X
* never read
