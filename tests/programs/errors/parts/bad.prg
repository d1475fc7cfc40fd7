* the next line fails
DBOX X
* never read
